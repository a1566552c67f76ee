// Declaring a registered class in its header: TIPTOE_CLASS in an Object subclass, TIPTOE_RECORD in a
// plain record. Needs nothing but the name TypeInfo, so headers of components stay light; the
// registration list itself (TIPTOE_REFLECT) lives in the class's .cpp, which includes Class.h.
#pragma once

namespace engine {
struct TypeInfo;
template <class C>
class ClassBuilder;
}  // namespace engine

#define TIPTOE_CAT_(a, b) a##b
#define TIPTOE_CAT(a, b) TIPTOE_CAT_(a, b)

// In an Object subclass: declares its registered type.
#define TIPTOE_CLASS(Class)                            \
 public:                                               \
  static const ::engine::TypeInfo& StaticType();       \
  const ::engine::TypeInfo& GetType() const override { \
    return Class::StaticType();                        \
  }

// In a plain record: declares its registered type.
#define TIPTOE_RECORD(Class) \
 public:                     \
  static const ::engine::TypeInfo& StaticType();
