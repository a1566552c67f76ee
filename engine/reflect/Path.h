// Path: dotted member paths through the type registry, such as "levelDatas.2.IsLock" or
// "GamePanel.m_Slider.value".
//
// A path starts at an instance of a registered class or record, or at a static member of a class, and
// goes one segment at a time: a member by its registered name, a list element by its index, a map value
// by its key, and through a reference (or an owned plain object) into the object it names, whose members
// the next segment picks. The place where a path ends can be read and written:
//
//   PathPlace place = Path::Resolve({&mgr, &LevelMgr::StaticType()}, "levelDatas.0.IsLock");
//   Json locked = place.Get();
//   place.Set(false, ctx);          // ReadError for a value of the wrong kind, PathError if read-only
//   PathInstance level = Path::ResolveInstance({&mgr, &LevelMgr::StaticType()}, "levelDatas.0");
//
// A computed member (a property without storage, such as a transform's world position) has no address
// to go through: a path may still go into its value by index or key for reading ("eulerAngles.1"), but
// that part cannot be set. References returned by properties are followed like stored ones.
//
// Every failure is a PathError naming the path walked so far. Pointers handed out are valid for the
// current call only, like any raw pointer into the scene. It does not add list elements or map keys.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reflect/Type.h"

namespace engine {

class PathError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An object or a record to look members up on. For Object subclasses `self` is the Object base.
struct PathInstance {
  void* self = nullptr;
  const TypeInfo* type = nullptr;
};

// Where a path ended: a member of an instance (or a static member), an element of a list or map, or a
// part of a computed value.
class PathPlace {
 public:
  Json Get() const;
  // Writes the place; the value as stored can be read back with Get (setters may clamp).
  void Set(const Json& value, ReadContext& ctx) const;
  bool writable() const;
  // Whether the place has storage of its own (a stored member or an element), as opposed to a property
  // computed by a getter and written through a setter.
  bool stored() const { return !computed_ && (!field_ || field_->address); }
  // The path walked to get here, for messages ("levelDatas.0.IsLock").
  const std::string& path() const { return path_; }

 private:
  friend class Path;
  void* self_ = nullptr;  // holder of field_ (null for a static member)
  const FieldInfo* field_ = nullptr;
  void* value_ = nullptr;  // a list element or map value, when field_ is null
  const TypeInfo* type_ = nullptr;
  std::optional<Json> computed_;  // a part of a computed value: read only
  std::string path_;
};

class Path {
 public:
  // Splits at dots. An empty path or an empty segment ("a..b", "a.") is a PathError.
  static std::vector<std::string> Split(std::string_view dotted);

  // Follows `dotted` from `start`.
  static PathPlace Resolve(PathInstance start, std::string_view dotted);
  // Follows `dotted` from the static members of `type`: its first segment names one.
  static PathPlace ResolveStatic(const TypeInfo& type, std::string_view dotted);
  // The object or record that the place holds or names (through a reference or owned object).
  static PathInstance Enter(const PathPlace& place);
  // Resolve, then Enter; an empty path gives `start` itself.
  static PathInstance ResolveInstance(PathInstance start, std::string_view dotted);

  Path() = delete;

 private:
  static PathPlace Walk(PathPlace place, const std::vector<std::string>& segments, size_t first);
  static PathPlace Member(PathInstance instance, const std::string& name, const std::string& path);
  static PathPlace Element(const PathPlace& place, const std::string& segment);
};

}  // namespace engine
