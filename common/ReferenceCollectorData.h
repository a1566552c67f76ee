// ReferenceCollectorData: one authored entry of a panel's reference collector — a key and the object it
// names, which may be a scene object, a component or an asset.
//
//   {"key": "StartBtn", "gameObject": {"ref": "StartPanel/StartBtn"}}
//   {"key": "Slider",   "gameObject": {"ref": "GamePanel/Meter", "component": "Slider"}}
//   {"key": "Icon",     "gameObject": {"asset": "textures/icon.png"}}
//
// The object is held as a Ref to any engine object. The engine registers no common root type, so the
// codec of that Ref lives here: a content reference is resolved as an asset, a component (with
// "component") or a scene object, by the form it is written in.
#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/reflect/CodecDecl.h"
#include "engine/reflect/Declare.h"

namespace engine {
template <>
struct Codec<Ref<Object>> {
  static const TypeInfo& Type();
  static Json Write(const Ref<Object>& v);
  static void Read(Ref<Object>& v, const Json& j, ReadContext& ctx);
  static void Copy(Ref<Object>& dst, const Ref<Object>& src, const CloneMap& map) { dst = map(src.get()); }
};
}  // namespace engine

namespace Common {

struct ReferenceCollectorData {
  TIPTOE_RECORD(ReferenceCollectorData)
  std::string key;
  engine::Ref<engine::Object> gameObject;
};

}  // namespace Common
