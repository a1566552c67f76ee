/*
 * Keeps registered types in one table by name. Member lookups climb from a type through its bases,
 * so a derived field hides a base field of the same name, while method searches gather the whole
 * chain. A guard tracks the reader's position in the JSON.
 */
#include "engine/reflect/Type.h"

#include <map>

namespace engine {

namespace {

// Built on first use, so types can register during static initialisation in whatever order; never
// deleted, so it outlasts static destructors.
std::map<std::string, const TypeInfo*, std::less<>>& Types() {
  static auto* types = new std::map<std::string, const TypeInfo*, std::less<>>();
  return *types;
}

// JSON pointer escaping: "~" → "~0", "/" → "~1".
std::string Escape(std::string_view segment) {
  std::string out;
  for (char c : segment) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view field_name) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == field_name) return &f;
    }
  }
  return nullptr;
}

const FieldInfo* TypeInfo::FindStaticField(std::string_view field_name) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->static_fields) {
      if (f.name == field_name) return &f;
    }
  }
  return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view method_name) const {
  std::vector<const MethodInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const MethodInfo& m : t->methods) {
      if (m.name == method_name) out.push_back(&m);
    }
  }
  return out;
}

// Stores only the address, so the type must outlive its use here; a later type of the same name
// replaces the earlier.
void Registry::Add(const TypeInfo& type) {
  Types()[type.name] = &type;
}

const TypeInfo* Registry::Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, type] : Types())
    out.push_back(type);
  return out;
}

// The size is taken before appending: at "/a", segment "b/c" gives "/a/b~1c", and the destructor
// cuts back to 2 characters. Nested guards must end in reverse order.
ReadContext::Step::Step(ReadContext& ctx, std::string_view segment) : ctx_(ctx), size_(ctx.pointer.size()) {
  ctx.pointer += '/';
  ctx.pointer += Escape(segment);
}

}  // namespace engine
