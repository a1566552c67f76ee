// Component lookups for the UI's per-frame tree walks, by registered type (TypeInfo::IsA, a walk up a
// few pointers) instead of dynamic_cast: layout, hit tests and drawing visit every element each frame
// and ask each one for its rectangle, canvas, group, mask and graphic, and dynamic_cast — which compares
// type names here — was most of their cost. Only for registered classes (TIPTOE_CLASS).
#pragma once

#include "engine/reflect/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace engine::ui_lookup {

// The object's first live component of registered class T (or a subclass), or null.
template <class T>
T* First(const GameObject& object) {
  return static_cast<T*>(object.GetComponent(T::StaticType()));
}

// The first one that is also enabled.
template <class T>
T* FirstEnabled(const GameObject& object) {
  T* t = First<T>(object);
  return t && t->enabled() ? t : nullptr;
}

// The transform as a RectTransform, or null. A UI element's transform is exactly one, which the first
// comparison settles.
inline RectTransform* Rect(const Transform* t) {
  if (!t) return nullptr;
  static const TypeInfo& rect = RectTransform::StaticType();
  const TypeInfo& type = t->GetType();
  return &type == &rect || type.IsA(rect) ? static_cast<RectTransform*>(const_cast<Transform*>(t)) : nullptr;
}

inline RectTransform* Rect(const GameObject& object) {
  return Rect(&object.transform());
}

}  // namespace engine::ui_lookup
