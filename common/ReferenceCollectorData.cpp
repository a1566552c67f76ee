/*
 * Teaches the reflection system to describe, write and read a Ref to any engine object, then
 * registers the entry record that uses it. Reading picks a target type from the JSON form and
 * leaves the lookup to the context.
 */
#include "common/ReferenceCollectorData.h"

#include "engine/assets/Asset.h"
#include "engine/reflect/Class.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

const TypeInfo& Codec<Ref<Object>>::Type() {
  static TypeInfo info;
  static bool started = false;
  if (started) return info;
  // Set before the info is filled, so a nested call during set-up returns the same object instead
  // of starting over.
  started = true;
  info = detail::MakeValueType<Ref<Object>>("Ref<Object>", ValueKind::Reference);
  info.deref = [](const void* v) -> Object* { return static_cast<const Ref<Object>*>(v)->get(); };
  info.element = &GameObject::StaticType();
  return info;
}

Json Codec<Ref<Object>>::Write(const Ref<Object>& v) {
  return detail::WriteReference(v.get());
}

void Codec<Ref<Object>>::Read(Ref<Object>& v, const Json& j, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  // The loader checks what it finds against a target type; pick the widest one the written form allows.
  const TypeInfo* target = &GameObject::StaticType();
  if (j.is_object() && j.contains("asset")) {
    target = &Asset::StaticType();
  } else if (j.is_object() && j.contains("component")) {
    target = &Component::StaticType();
  }
  // The callback writes through this address, so the Ref must not move before the reference is
  // resolved.
  Ref<Object>* slot = &v;
  ctx.ResolveReference(j, *target, [slot](Object* o) { *slot = Ref<Object>(o); });
}

}  // namespace engine

namespace Common {

TIPTOE_REFLECT(ReferenceCollectorData, void) {
  t.field("key", &ReferenceCollectorData::key);
  t.field("gameObject", &ReferenceCollectorData::gameObject);
}

}  // namespace Common
