// The codec of AssetRef<T> (see AssetRef.h): for the .cpp files that register a field holding one.
#pragma once

#include <string>

#include "engine/assets/Assets.h"
#include "engine/reflect/Codec.h"
#include "engine/ui/AssetRef.h"

namespace engine {

template <class T>
struct Codec<AssetRef<T>> {
  static const TypeInfo& Type() {
    static TypeInfo info;
    static bool started = false;
    if (started) return info;
    // Set before the rest is filled in: a call that comes back here through TypeOf<T>() gets the
    // same, still unfinished object instead of recursing without end.
    started = true;
    info = detail::MakeValueType<AssetRef<T>>("AssetRef", ValueKind::Reference);
    info.deref = [](const void* v) -> Object* { return static_cast<const AssetRef<T>*>(v)->get(); };
    info.element = &TypeOf<T>();
    info.name = "AssetRef<" + info.element->name + ">";
    return info;
  }
  static Json Write(const AssetRef<T>& v) {
    if (const T* asset = v.get()) return asset->name();
    return nullptr;
  }
  static void Read(AssetRef<T>& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v = AssetRef<T>();
      return;
    }
    if (j.is_string()) {
      const std::string name = j.get<std::string>();
      // Loaded assets win over a path of the same text. An empty name is never tried as a path.
      Object* found = Assets::FindLoaded(name, TypeOf<T>());
      if (!found && !name.empty()) found = Resources::Load(name, TypeOf<T>());
      // The cast gives null both for nothing found and for an object of another type, so one check
      // covers both.
      T* asset = dynamic_cast<T*>(found);
      if (!asset) ctx.Fail("no " + TypeOf<T>().name + " named \"" + name + "\"");
      v = AssetRef<T>(asset);
      return;
    }
    // The callback writes through this address, so the field must stay where it is until the
    // callback has run.
    AssetRef<T>* slot = &v;
    ctx.ResolveReference(j, TypeOf<T>(), [slot](Object* o) { *slot = AssetRef<T>(dynamic_cast<T*>(o)); });
  }
  static void Copy(AssetRef<T>& dst, const AssetRef<T>& src, const CloneMap&) { dst = src; }
};

}  // namespace engine
