// Codecs: how each value type a registered field may hold is written to JSON, read from JSON and copied
// while cloning. Supported: bool, int, float, double, text, enums (as integers), vectors, quaternions,
// colours, Ref<T>, owned plain objects (unique_ptr<T>), lists (std::vector), maps with text or integer
// keys, callbacks (std::function, written as whether they are set) and plain records that register their
// fields (TIPTOE_RECORD).
//
// Reading is strict: a value of the wrong kind fails with the JSON pointer of the value, and a value that
// fails to read leaves the destination as it was (a list or map is read aside and moved in whole, a record
// is put back), so a bad request never leaves a half-written field behind.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/reflect/CodecDecl.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/Type.h"

namespace engine {

template <class T>
concept Reflected = requires {
  { T::StaticType() } -> std::same_as<const TypeInfo&>;
};

template <class T>
const TypeInfo& TypeOf() {
  if constexpr (Reflected<T>) {
    return T::StaticType();
  } else {
    return Codec<T>::Type();
  }
}

namespace detail {

const char* JsonKindName(const Json& json);

// A value type's TypeInfo, built once from its codec.
template <class T>
TypeInfo MakeValueType(std::string name, ValueKind kind) {
  TypeInfo t;
  t.name = std::move(name);
  t.kind = kind;
  t.write = [](const void* v) { return Codec<T>::Write(*static_cast<const T*>(v)); };
  t.read = [](void* v, const Json& j, ReadContext& ctx) { Codec<T>::Read(*static_cast<T*>(v), j, ctx); };
  t.copy = [](void* dst, const void* src, const CloneMap& map) {
    Codec<T>::Copy(*static_cast<T*>(dst), *static_cast<const T*>(src), map);
  };
  return t;
}

// The written form of a reference (see Codec<Ref<T>>).
Json WriteReference(const Object* object);

// The scalar codecs leave their JSON work to these functions, compiled once in Codec.cpp, so a class
// that registers fields only calls them.
Json WriteSignedInteger(std::int64_t v);
Json WriteUnsignedInteger(std::uint64_t v);
// The integer in a JSON value, checked against [min, max] (see Codec<T> for integers).
std::int64_t ReadSignedInteger(const Json& j, ReadContext& ctx, std::int64_t min, std::int64_t max);
std::uint64_t ReadUnsignedInteger(const Json& j, ReadContext& ctx, std::uint64_t max);
// null for infinities and NaN.
Json WriteFloatingNumber(double v);
// Any JSON number; the caller checks that it fits its type.
double ReadFloatingNumber(const Json& j, ReadContext& ctx);

}  // namespace detail

template <>
struct Codec<bool> : detail::PlainCopy<bool> {
  static const TypeInfo& Type();
  static Json Write(bool v);
  static void Read(bool& v, const Json& j, ReadContext& ctx);
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Codec<T> : detail::PlainCopy<T> {
  using Limits = std::numeric_limits<T>;
  static const TypeInfo& Type() {
    static const TypeInfo t = detail::MakeValueType<T>("int", ValueKind::Int);
    return t;
  }
  static Json Write(T v) {
    if constexpr (std::is_signed_v<T>) {
      return detail::WriteSignedInteger(v);
    } else {
      return detail::WriteUnsignedInteger(v);
    }
  }
  // JSON integers are compared as integers (a double cannot hold every 64-bit value); an integral number
  // like 3.0 is accepted when it lies in [min, max + 1), whose ends are powers of two and so exact.
  static void Read(T& v, const Json& j, ReadContext& ctx) {
    if constexpr (std::is_signed_v<T>) {
      v = static_cast<T>(detail::ReadSignedInteger(j, ctx, Limits::min(), Limits::max()));
    } else {
      v = static_cast<T>(detail::ReadUnsignedInteger(j, ctx, Limits::max()));
    }
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct Codec<T> : detail::PlainCopy<T> {
  static const TypeInfo& Type() {
    static const TypeInfo t = detail::MakeValueType<T>("float", ValueKind::Float);
    return t;
  }
  static Json Write(T v) { return detail::WriteFloatingNumber(v); }
  static void Read(T& v, const Json& j, ReadContext& ctx) {
    const double d = detail::ReadFloatingNumber(j, ctx);
    if (!std::isfinite(static_cast<T>(d))) ctx.Fail("number out of range");
    v = static_cast<T>(d);
  }
};

// An enum reads and writes as its underlying integer.
template <class T>
requires std::is_enum_v<T>
struct Codec<T> : detail::PlainCopy<T> {
  using Int = std::underlying_type_t<T>;
  static const TypeInfo& Type() {
    static const TypeInfo t = detail::MakeValueType<T>("enum", ValueKind::Int);
    return t;
  }
  static Json Write(T v) { return Codec<Int>::Write(static_cast<Int>(v)); }
  static void Read(T& v, const Json& j, ReadContext& ctx) {
    Int i{};
    Codec<Int>::Read(i, j, ctx);
    v = static_cast<T>(i);
  }
};

template <>
struct Codec<std::string> : detail::PlainCopy<std::string> {
  static const TypeInfo& Type();
  static Json Write(const std::string& v);
  static void Read(std::string& v, const Json& j, ReadContext& ctx);
};

namespace detail {
// Reads a JSON array of exactly n finite numbers.
void ReadNumbers(float* out, int n, const Json& j, ReadContext& ctx);
// Writes n numbers as a JSON array.
Json WriteNumbers(const float* values, int n);
}  // namespace detail

template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> : detail::PlainCopy<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static const TypeInfo& Type() {
    static const TypeInfo t = detail::MakeValueType<V>("Vector" + std::to_string(N), ValueKind::Vector);
    return t;
  }
  static Json Write(const V& v) { return detail::WriteNumbers(&v[0], N); }
  static void Read(V& v, const Json& j, ReadContext& ctx) {
    V read;
    detail::ReadNumbers(&read[0], N, j, ctx);
    v = read;
  }
};

template <>
struct Codec<Quaternion> : detail::PlainCopy<Quaternion> {
  static const TypeInfo& Type();
  static Json Write(const Quaternion& q);
  static void Read(Quaternion& q, const Json& j, ReadContext& ctx);
};

template <>
struct Codec<Color> : detail::PlainCopy<Color> {
  static const TypeInfo& Type();
  static Json Write(const Color& c);
  // [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
  static void Read(Color& c, const Json& j, ReadContext& ctx);
};

// References to objects: scene objects and components by {"ref": path} in content and by id in the
// automation driver, assets by {"asset": path}. Written as {"id","name","type"} or {"asset","type"}.
template <class T>
requires std::is_base_of_v<Object, T>
struct Codec<Ref<T>> {
  static const TypeInfo& Type() {
    // Built in two phases: the element type may name this type again (a Transform's parent is a
    // Ref<Transform>); the inner call then gets the type with its operations already set.
    static TypeInfo info;
    static bool started = false;
    if (started) return info;
    started = true;
    info = detail::MakeValueType<Ref<T>>("Ref", ValueKind::Reference);
    info.deref = [](const void* v) -> Object* { return static_cast<const Ref<T>*>(v)->get(); };
    info.element = &TypeOf<T>();
    info.name = "Ref<" + info.element->name + ">";
    return info;
  }
  static Json Write(const Ref<T>& v) { return detail::WriteReference(v.get()); }
  static void Read(Ref<T>& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    Ref<T>* slot = &v;
    ctx.ResolveReference(j, TypeOf<T>(), [slot](Object* o) { *slot = Ref<T>(dynamic_cast<T*>(o)); });
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
    dst = Ref<T>(dynamic_cast<T*>(map(src.get())));
  }
};

// A raw pointer appears only as an operation's argument or result, never as a stored field.
template <class T>
requires std::is_base_of_v<Object, T>
struct Codec<T*> {
  static const TypeInfo& Type() { return Codec<Ref<T>>::Type(); }
  static Json Write(const T* v) { return detail::WriteReference(v); }
  static void Read(T*& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    T** slot = &v;
    ctx.ResolveReference(j, TypeOf<T>(), [slot](Object* o) { *slot = dynamic_cast<T*>(o); });
  }
};

// A plain object owned by its field (a panel owned by its manager, say). Navigable, not settable.
template <class T>
requires std::is_base_of_v<Object, T>
struct Codec<std::unique_ptr<T>> {
  static const TypeInfo& Type() {
    // Built in two phases: the element type may name this type again (a Transform's parent is a
    // Ref<Transform>); the inner call then gets the type with its operations already set.
    static TypeInfo info;
    static bool started = false;
    if (started) return info;
    started = true;
    info = detail::MakeValueType<std::unique_ptr<T>>("Owned", ValueKind::Reference);
    info.deref = [](const void* v) -> Object* { return static_cast<const std::unique_ptr<T>*>(v)->get(); };
    info.element = &TypeOf<T>();
    info.name = "Owned<" + info.element->name + ">";
    return info;
  }
  static Json Write(const std::unique_ptr<T>& v) { return detail::WriteReference(v.get()); }
  static void Read(std::unique_ptr<T>&, const Json&, ReadContext& ctx) {
    ctx.Fail("an owned object cannot be replaced; set its fields instead");
  }
  static void Copy(std::unique_ptr<T>&, const std::unique_ptr<T>&, const CloneMap&) {}
};

template <class T>
struct Codec<std::vector<T>> {
  static const TypeInfo& Type() {
    // Built in two phases: the element type may name this type again (a Transform's parent is a
    // Ref<Transform>); the inner call then gets the type with its operations already set.
    static TypeInfo info;
    static bool started = false;
    if (started) return info;
    started = true;
    info = detail::MakeValueType<std::vector<T>>("List", ValueKind::List);
    info.size = [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); };
    info.at = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(v))[i]; };
    info.element = &TypeOf<T>();
    info.name = "List<" + info.element->name + ">";
    return info;
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& e : v)
      a.push_back(Codec<T>::Write(e));
    return a;
  }
  static void Read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail(std::string("expected an array, got ") + detail::JsonKindName(j));
    // Elements are read in place: deferred references keep the address of their slot, so the list is
    // sized once and never reallocated while reading; moving it in whole keeps its elements where they are.
    std::vector<T> read(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Step step(ctx, std::to_string(i));
      Codec<T>::Read(read[i], j[i], ctx);
    }
    v = std::move(read);
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& map) {
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i)
      Codec<T>::Copy(dst[i], src[i], map);
  }
};

template <class K, class V>
requires(std::is_same_v<K, std::string> || std::is_integral_v<K>) struct Codec<std::map<K, V>> {
  static std::string Key(const K& k) {
    if constexpr (std::is_same_v<K, std::string>) {
      return k;
    } else {
      return std::to_string(k);
    }
  }
  static const TypeInfo& Type() {
    // Built in two phases: the element type may name this type again (a Transform's parent is a
    // Ref<Transform>); the inner call then gets the type with its operations already set.
    static TypeInfo info;
    static bool started = false;
    if (started) return info;
    started = true;
    info = detail::MakeValueType<std::map<K, V>>("Map", ValueKind::Map);
    info.find = [](void* v, const std::string& key) -> void* {
      auto& m = *static_cast<std::map<K, V>*>(v);
      for (auto& [k, value] : m) {
        if (Key(k) == key) return &value;
      }
      return nullptr;
    };
    info.element = &TypeOf<V>();
    info.name = "Map<" + info.element->name + ">";
    return info;
  }
  static Json Write(const std::map<K, V>& m) {
    Json o = Json::object();
    for (const auto& [k, v] : m)
      o[Key(k)] = Codec<V>::Write(v);
    return o;
  }
  static void Read(std::map<K, V>& m, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail(std::string("expected an object, got ") + detail::JsonKindName(j));
    // Map nodes never move, so deferred references into `read` stay valid once it is moved in.
    std::map<K, V> read;
    for (const auto& [key, value] : j.items()) {
      ReadContext::Step step(ctx, key);
      K k{};
      if constexpr (std::is_same_v<K, std::string>) {
        k = key;
      } else {
        Json parsed;
        try {
          parsed = ParseJson(key, ctx);
        } catch (const ReadError&) {
        }
        if (!parsed.is_number()) ctx.Fail("expected an integer key, got \"" + key + "\"");
        Codec<K>::Read(k, parsed, ctx);
      }
      Codec<V>::Read(read[k], value, ctx);
    }
    m = std::move(read);
  }
  static void Copy(std::map<K, V>& dst, const std::map<K, V>& src, const CloneMap& map) {
    dst.clear();
    for (const auto& [k, v] : src)
      Codec<V>::Copy(dst[k], v, map);
  }
};

template <class Sig>
struct Codec<std::function<Sig>> {
  static const TypeInfo& Type() {
    static const TypeInfo t = detail::MakeValueType<std::function<Sig>>("Callback", ValueKind::Callback);
    return t;
  }
  static Json Write(const std::function<Sig>& f) { return static_cast<bool>(f); }
  static void Read(std::function<Sig>&, const Json&, ReadContext& ctx) {
    ctx.Fail("a callback cannot be set");
  }
  // Callbacks are bound to the objects that set them; a clone starts with none.
  static void Copy(std::function<Sig>&, const std::function<Sig>&, const CloneMap&) {}
};

// Plain records: a JSON object of their registered fields.
namespace detail {
Json WriteRecord(const TypeInfo& type, const void* record);
void ReadRecord(const TypeInfo& type, void* record, const Json& j, ReadContext& ctx);
void CopyRecord(const TypeInfo& type, void* dst, const void* src, const CloneMap& map);
}  // namespace detail

template <class T>
requires(Reflected<T> && !std::is_base_of_v<Object, T>) struct Codec<T> {
  static const TypeInfo& Type() { return T::StaticType(); }
  static Json Write(const T& v) { return detail::WriteRecord(T::StaticType(), &v); }
  // Fields are read in place (deferred references keep their slots); a failure puts the record back.
  static void Read(T& v, const Json& j, ReadContext& ctx) {
    if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
      T before = v;
      try {
        detail::ReadRecord(T::StaticType(), &v, j, ctx);
      } catch (...) {
        v = std::move(before);
        throw;
      }
    } else {
      detail::ReadRecord(T::StaticType(), &v, j, ctx);
    }
  }
  static void Copy(T& dst, const T& src, const CloneMap& map) {
    detail::CopyRecord(T::StaticType(), &dst, &src, map);
  }
};

}  // namespace engine
