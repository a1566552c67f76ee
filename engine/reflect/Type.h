// The type registry: every engine and game class, and every value type a field can hold, described once.
//
// A class registers its fields and operations in a list next to its definition (see Class.h). The same
// descriptions serve the content loader (JSON → objects), cloning (Instantiate), the automation driver
// (get/set/call by name) and error messages. Nothing is parsed or copied by hand.
//
// A TypeInfo describes either a value type (number, text, vector, list, reference, …) with operations on
// the address of a value, or a class (an Object subclass or a plain record) with named fields and methods.
// For classes, `void* self` is the address of the Object base for Object subclasses and of the record
// itself for plain records; Class.h hides that distinction.
//
// Only the name Json is declared here, so headers that pass JSON values around stay light; code that
// builds or inspects a value includes <nlohmann/json.hpp> (the codecs in Codec.h and ParseJson in
// JsonText.h bring it).
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::json;

class Object;
class GameObject;
struct ReadContext;
struct CloneMap;

enum class ValueKind {
  Bool,
  Int,
  Float,
  String,
  Vector,     // vec2/vec3/vec4/quat/color: a JSON array of numbers
  Reference,  // Ref<T>: a scene object, component, asset or plain object
  List,
  Map,
  Callback,  // reads as true when set; never set from outside
  Class,     // an Object subclass
  Record,    // a plain struct with registered fields
};

struct FieldInfo {
  std::string name;
  const struct TypeInfo* type = nullptr;
  // Address of the member's value; empty for computed properties.
  std::function<void*(void* self)> address;
  std::function<Json(const void* self)> get;
  // Empty for read-only fields.
  std::function<void(void* self, const Json& value, ReadContext& ctx)> set;
  // Copies the value from one instance to another while cloning; empty = not copied.
  std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
  // For reference-valued properties: the referenced object, so paths can go through them.
  std::function<Object*(const void* self)> target;
  bool is_static = false;
};

struct MethodInfo {
  std::string name;
  size_t arity = 0;
  std::function<Json(void* self, const Json& args, ReadContext& ctx)> invoke;
};

struct TypeInfo {
  std::string name;
  ValueKind kind = ValueKind::Class;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<FieldInfo> static_fields;
  std::vector<MethodInfo> methods;

  // Value types: operations on the address of a value.
  std::function<Json(const void* value)> write;
  std::function<void(void* value, const Json& json, ReadContext& ctx)> read;
  // Copies a value while cloning (see CloneMap).
  std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
  const TypeInfo* element = nullptr;                   // list element, map value, reference target
  std::function<size_t(const void* value)> size;       // lists
  std::function<void*(void* value, size_t index)> at;  // lists
  std::function<void*(void* value, const std::string& key)> find;  // maps
  std::function<Object*(const void* value)> deref;                 // references

  // Classes: how to make one (empty for abstract classes and game objects).
  std::function<std::unique_ptr<Object>()> create;
  // Manager singletons: the registered instance, created on demand.
  std::function<Object*()> singleton;

  bool IsA(const TypeInfo& other) const;
  // Fields and methods are looked up on the class, then on its bases.
  const FieldInfo* FindField(std::string_view field_name) const;
  const FieldInfo* FindStaticField(std::string_view field_name) const;
  std::vector<const MethodInfo*> FindMethods(std::string_view method_name) const;
};

// All registered classes by name.
class Registry {
 public:
  static void Add(const TypeInfo& type);
  static const TypeInfo* Find(std::string_view name);
  static std::vector<const TypeInfo*> All();
};

// A value that cannot be read: the message and the JSON pointer of the value, relative to where reading
// started. The loader prefixes the file name.
class ReadError : public std::runtime_error {
 public:
  ReadError(std::string pointer, const std::string& message)
      : std::runtime_error(message), pointer_(std::move(pointer)) {}
  const std::string& pointer() const { return pointer_; }
  std::string Describe() const { return (pointer_.empty() ? "/" : pointer_) + ": " + what(); }

 private:
  std::string pointer_;
};

// How references are resolved while reading values. Content files name objects by path ({"ref": …}) and
// assets by file ({"asset": …}); the automation driver names live objects by id. Implementations may
// resolve at once or later (forward references inside a file), calling `done` with the object.
// A read that fails leaves its destination as it was, so the slots of the references it asked for may be
// gone: a context that resolves later drops the pending callbacks of a failed read and never calls them.
struct ReadContext {
  virtual ~ReadContext() = default;
  // `json` is the reference as written (never null); `target` the declared type.
  virtual void ResolveReference(const Json& json, const TypeInfo& target,
                                std::function<void(Object*)> done) = 0;

  // The JSON pointer of the value being read, kept up to date by the readers.
  std::string pointer;
  [[noreturn]] void Fail(const std::string& message) const { throw ReadError(pointer, message); }

  // Appends a segment to the pointer for the lifetime of the guard.
  class Step {
   public:
    Step(ReadContext& ctx, std::string_view segment);
    ~Step() { ctx_.pointer.resize(size_); }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;

   private:
    ReadContext& ctx_;
    size_t size_;
  };
};

// Maps objects of a source hierarchy to their clones, so references inside a cloned hierarchy point into
// the clone and references outside it stay as they were.
struct CloneMap {
  std::function<Object*(Object*)> lookup;
  Object* operator()(Object* object) const {
    Object* mapped = object ? lookup(object) : nullptr;
    return mapped ? mapped : object;
  }
};

}  // namespace engine
