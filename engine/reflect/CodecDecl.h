// Declaring a codec in a header: the codec template and the plain copy, without the JSON library.
//
//   // Primitives.h
//   template <>
//   struct Codec<PrimitiveType> : detail::PlainCopy<PrimitiveType> {
//     static const TypeInfo& Type();
//     static Json Write(PrimitiveType v);
//     static void Read(PrimitiveType& v, const Json& j, ReadContext& ctx);
//   };
//   // Primitives.cpp (includes Codec.h): the three bodies
//
// A value type's codec must be declared wherever a field of that type can be registered, so it sits next
// to the type; its bodies, which build and inspect JSON, live in the type's .cpp. See Codec.h for what a
// codec does.
#pragma once

#include "engine/reflect/Type.h"

namespace engine {

template <class T, class Enable = void>
struct Codec;

namespace detail {

template <class T>
struct PlainCopy {
  static void Copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

}  // namespace detail
}  // namespace engine
