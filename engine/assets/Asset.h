// Assets: objects loaded from the content folder and shared by everyone who names them — data assets,
// prefabs, texts, and (from their own modules) pictures, sounds and fonts. An asset lives for the rest of
// the process once loaded; its name is its name in the game (a data asset's "name", else the file stem).
#pragma once

#include <string>

#include "engine/base/Object.h"

namespace engine {

class Asset : public Object {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  bool IsAsset() const override { return true; }

  // The file it was loaded from, relative to the content folder ("data/Level01.json").
  const std::string& path() const { return path_; }
  void set_path(std::string path) { path_ = std::move(path); }

 private:
  std::string path_;
};

// Base of the game's data assets: a file {"type": "LevelData", "name": "Level01", …fields}.
class DataAsset : public Asset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
};

// Any text file (.txt, .json read as text, .html).
class TextAsset : public Asset {
 public:
  static const TypeInfo& StaticType();
  const TypeInfo& GetType() const override { return StaticType(); }
  std::string text;
};

}  // namespace engine
