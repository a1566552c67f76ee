// Registering a class: its name, its reflected base, its fields, properties, operations and statics.
//
//   // Rigidbody.h (includes engine/reflect/Declare.h)
//   class Rigidbody : public Component {
//     TIPTOE_CLASS(Rigidbody)
//     float mass = 1;
//     ...
//   };
//   // Rigidbody.cpp
//   TIPTOE_REFLECT(Rigidbody, Component) {
//     t.field("mass", &Rigidbody::mass);
//     t.property("velocity", &Rigidbody::velocity, &Rigidbody::set_velocity);
//     t.method("AddForce", &Rigidbody::AddForce);
//   }
//
// Plain records use TIPTOE_RECORD in the struct and TIPTOE_REFLECT(Record, void). Namespaced classes
// register under their unqualified name. Default-constructible Objects get a creator: components are
// added by name through it (GameObject::AddComponent), data assets made by it.
#pragma once

#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/reflect/Codec.h"
#include "engine/reflect/Declare.h"

namespace engine {

namespace detail {
// An operation's arguments: `args` must be an array of `count` values.
const Json::array_t& Arguments(const Json& args, size_t count, ReadContext& ctx);
// A stored field of a value type: reading, writing, copying and following it go through the value
// type's operations on the address `f.address` gives, compiled once here instead of once per field.
void BindValueField(FieldInfo& f);
}  // namespace detail

template <class V>
inline constexpr bool kIsRef = false;
template <class T>
inline constexpr bool kIsRef<Ref<T>> = true;

template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(TypeInfo& type) : type_(type) {}

  static C* Self(void* p) {
    if constexpr (std::is_base_of_v<Object, C>) {
      return static_cast<C*>(static_cast<Object*>(p));
    } else {
      return static_cast<C*>(p);
    }
  }
  static const C* Self(const void* p) { return Self(const_cast<void*>(p)); }

  // A stored member, readable, writable and copied on clone.
  template <class M, class B>
  ClassBuilder& field(std::string name, M B::*member) {
    static_assert(std::is_base_of_v<B, C>);
    static_assert(!std::is_pointer_v<M>, "a raw pointer is an operation's argument, never a stored field");
    FieldInfo f;
    f.name = std::move(name);
    f.type = &TypeOf<M>();
    f.address = [member](void* self) -> void* { return &(Self(self)->*member); };
    if constexpr (Reflected<M>) {
      // A record reads through its codec, which puts the record back when a field fails.
      f.get = [member](const void* self) { return Codec<M>::Write(Self(self)->*member); };
      f.set = [member](void* self, const Json& j, ReadContext& ctx) {
        Codec<M>::Read(Self(self)->*member, j, ctx);
      };
      f.copy = [member](void* dst, const void* src, const CloneMap& map) {
        Codec<M>::Copy(Self(dst)->*member, Self(src)->*member, map);
      };
    } else {
      detail::BindValueField(f);
    }
    type_.fields.push_back(std::move(f));
    return *this;
  }

  // A stored member whose value must pass `check(value, ctx)` — which refuses through ctx.Fail — before
  // it is stored: content and requests cannot set what the class cannot work with.
  template <class M, class B, class Check>
  ClassBuilder& field(std::string name, M B::*member, Check check) {
    field(std::move(name), member);
    type_.fields.back().set = [member, check](void* self, const Json& j, ReadContext& ctx) {
      M value = Self(self)->*member;
      Codec<M>::Read(value, j, ctx);
      check(std::as_const(value), ctx);
      Self(self)->*member = std::move(value);
    };
    return *this;
  }

  // A computed value with a getter and a setter (member functions, or callables taking the object).
  // Copied on clone through getter and setter unless `copy` is false.
  template <class G, class S>
  ClassBuilder& property(std::string name, G getter, S setter, bool copy = true) {
    using V = std::decay_t<std::invoke_result_t<G, const C&>>;
    FieldInfo f = Getter<V>(std::move(name), getter);
    f.set = [getter, setter](void* self, const Json& j, ReadContext& ctx) {
      C& c = *Self(self);
      if constexpr (kIsRef<V>) {
        (void)getter;  // a reference is set whole, never read back first
        // References may resolve later (forward references in a file): apply when they do.
        if (j.is_null()) {
          std::invoke(setter, c, V{});
        } else {
          ctx.ResolveReference(j, *Codec<V>::Type().element, [&c, setter](Object* o) {
            std::invoke(setter, c, V(dynamic_cast<typename V::element_type*>(o)));
          });
        }
      } else {
        V value = std::invoke(getter, std::as_const(c));
        Codec<V>::Read(value, j, ctx);
        std::invoke(setter, c, value);
      }
    };
    if (copy) {
      f.copy = [getter, setter](void* dst, const void* src, const CloneMap& map) {
        V value{};
        Codec<V>::Copy(value, std::invoke(getter, *Self(src)), map);
        std::invoke(setter, *Self(dst), value);
      };
    }
    type_.fields.push_back(std::move(f));
    return *this;
  }

  // A computed value that can only be read.
  template <class G>
  ClassBuilder& readonly(std::string name, G getter) {
    using V = std::decay_t<std::invoke_result_t<G, const C&>>;
    type_.fields.push_back(Getter<V>(std::move(name), getter));
    return *this;
  }

  // A static member: reachable as "Class.member" from the automation driver.
  template <class M>
  ClassBuilder& static_field(std::string name, M* variable) {
    static_assert(!Reflected<M>, "a static field holds a value type, not a record");
    FieldInfo f;
    f.name = std::move(name);
    f.type = &TypeOf<M>();
    f.is_static = true;
    f.address = [variable](void*) -> void* { return variable; };
    detail::BindValueField(f);
    f.copy = nullptr;  // a static belongs to no instance: nothing to copy on clone
    type_.static_fields.push_back(std::move(f));
    return *this;
  }

  // An operation: a member function, or a callable whose first parameter is the object.
  template <class R, class B, class... A>
  ClassBuilder& method(std::string name, R (B::*fn)(A...)) {
    return Add<R, A...>(std::move(name), [fn](C& c, A... a) -> R { return (c.*fn)(std::forward<A>(a)...); });
  }
  template <class R, class B, class... A>
  ClassBuilder& method(std::string name, R (B::*fn)(A...) const) {
    return Add<R, A...>(std::move(name), [fn](C& c, A... a) -> R { return (c.*fn)(std::forward<A>(a)...); });
  }
  template <class F>
  ClassBuilder& method(std::string name, F fn) {
    return Lambda(std::move(name), fn, &F::operator());
  }

  // The manager singleton's instance, for addressing a manager by class name alone.
  template <class F>
  ClassBuilder& singleton(F instance) {
    type_.singleton = [instance]() -> Object* { return instance(); };
    return *this;
  }

 private:
  template <class V, class G>
  FieldInfo Getter(std::string name, G getter) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = &TypeOf<V>();
    f.get = [getter](const void* self) { return Codec<V>::Write(std::invoke(getter, *Self(self))); };
    if (f.type->deref) {
      const TypeInfo* type = f.type;
      f.target = [getter, type](const void* self) {
        const V value = std::invoke(getter, *Self(self));
        return type->deref(&value);
      };
    }
    return f;
  }

  template <class F, class L, class R, class Self0, class... A>
  ClassBuilder& Lambda(std::string name, F fn, R (L::*)(Self0, A...) const) {
    return Add<R, A...>(std::move(name), [fn](C& c, A... a) -> R { return fn(c, std::forward<A>(a)...); });
  }

  template <class R, class... A, class F>
  ClassBuilder& Add(std::string name, F call) {
    MethodInfo m;
    m.name = std::move(name);
    m.arity = sizeof...(A);
    m.invoke = [call](void* self, const Json& args, ReadContext& ctx) -> Json {
      const Json::array_t& list = detail::Arguments(args, sizeof...(A), ctx);
      std::tuple<std::decay_t<A>...> values;
      ReadArgs(values, list, ctx, std::index_sequence_for<A...>{});
      if constexpr (std::is_void_v<R>) {
        std::apply([&](auto&... a) { call(*Self(self), a...); }, values);
        return nullptr;
      } else {
        return std::apply([&](auto&... a) { return Codec<std::decay_t<R>>::Write(call(*Self(self), a...)); },
                          values);
      }
    };
    type_.methods.push_back(std::move(m));
    return *this;
  }

  template <class Tuple, size_t... I>
  static void ReadArgs(Tuple& values, const Json::array_t& args, ReadContext& ctx,
                       std::index_sequence<I...>) {
    (ReadArg(std::get<I>(values), args[I], ctx, I), ...);
  }
  // Arguments are named as in a request's "args" list: /args/0, /args/1, …
  template <class V>
  static void ReadArg(V& value, const Json& j, ReadContext& ctx, size_t index) {
    ReadContext::Step args(ctx, "args");
    ReadContext::Step step(ctx, std::to_string(index));
    Codec<V>::Read(value, j, ctx);
  }

  TypeInfo& type_;
};

namespace detail {

std::string UnqualifiedName(const char* name);

// Builds the type on first use. A class may name itself in its own fields (a Transform's parent is a
// Transform): the inner call returns the type under construction, whose name is already set. Never
// destroyed: the registry lives as long as the process, and taking hundreds of field lists apart would
// only lengthen its exit.
template <class C, class Base>
const TypeInfo& DefineClass(const char* name, void (*describe)(ClassBuilder<C>&)) {
  static TypeInfo& type = *new TypeInfo();
  static bool started = false;
  if (started) return type;
  started = true;
  type.name = UnqualifiedName(name);
  if constexpr (!std::is_void_v<Base>) type.base = &Base::StaticType();
  if constexpr (std::is_base_of_v<Object, C>) {
    type.kind = ValueKind::Class;
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C> &&
                  !std::is_same_v<C, GameObject>) {
      type.create = []() -> std::unique_ptr<Object> { return std::make_unique<C>(); };
    }
  } else {
    type.kind = ValueKind::Record;
    type.write = [](const void* v) { return WriteRecord(type, v); };
    type.read = [](void* v, const Json& j, ReadContext& ctx) { ReadRecord(type, v, j, ctx); };
  }
  ClassBuilder<C> builder(type);
  describe(builder);
  Registry::Add(type);
  return type;
}

}  // namespace detail
}  // namespace engine

// In the class's .cpp: the registration list, a function body over the builder `t`. Its two statics are
// numbered by the translation unit's counter, so several registrations (and several .cpp files built as
// one unit) never share a name.
#define TIPTOE_REFLECT(Class, Base) TIPTOE_REFLECT_NUMBERED(Class, Base, __COUNTER__)
#define TIPTOE_REFLECT_NUMBERED(Class, Base, n) \
  TIPTOE_REFLECT_IMPL(Class, Base, TIPTOE_CAT(tiptoe_describe_, n), TIPTOE_CAT(tiptoe_registered_, n))

#define TIPTOE_REFLECT_IMPL(Class, Base, describe, registered)                        \
  static void describe(::engine::ClassBuilder<Class>& t);                             \
  const ::engine::TypeInfo& Class::StaticType() {                                     \
    return ::engine::detail::DefineClass<Class, Base>(#Class, &describe);             \
  }                                                                                   \
  [[maybe_unused]] static const ::engine::TypeInfo& registered = Class::StaticType(); \
  static void describe([[maybe_unused]] ::engine::ClassBuilder<Class>& t)
