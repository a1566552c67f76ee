#include "engine/reflect/Codec.h"

#include <cctype>

#include "engine/reflect/Class.h"

namespace engine::detail {

const char* JsonKindName(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    default:
      return "an unsupported value";
  }
}

void ReadNumbers(float* out, int n, const Json& j, ReadContext& ctx) {
  if (!j.is_array() || j.size() != static_cast<size_t>(n)) {
    ctx.Fail("expected an array of " + std::to_string(n) + " numbers, got " +
             (j.is_array() ? "an array of " + std::to_string(j.size()) : std::string(JsonKindName(j))));
  }
  for (int i = 0; i < n; ++i) {
    ReadContext::Step step(ctx, std::to_string(i));
    Codec<float>::Read(out[i], j[static_cast<size_t>(i)], ctx);
  }
}

Json WriteReference(const Object* object) {
  if (!object || !object->IsAlive()) return nullptr;
  if (const Object* go = object->SceneObject()) {
    return {{"id", go->GetInstanceID()}, {"name", go->name()}, {"type", object->GetType().name}};
  }
  if (object->IsAsset()) return {{"asset", object->name()}, {"type", object->GetType().name}};
  return {{"id", object->GetInstanceID()}, {"type", object->GetType().name}};
}

Json WriteRecord(const TypeInfo& type, const void* record) {
  Json out = Json::object();
  for (const TypeInfo* t = &type; t; t = t->base) {
    for (const FieldInfo& f : t->fields)
      out[f.name] = f.get(record);
  }
  return out;
}

void ReadRecord(const TypeInfo& type, void* record, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail(std::string("expected an object, got ") + JsonKindName(j));
  for (const auto& [key, value] : j.items()) {
    ReadContext::Step step(ctx, key);
    const FieldInfo* f = type.FindField(key);
    if (!f) ctx.Fail(type.name + " has no field \"" + key + "\"");
    if (!f->set) ctx.Fail(type.name + "." + key + " is read-only");
    f->set(record, value, ctx);
  }
}

void CopyRecord(const TypeInfo& type, void* dst, const void* src, const CloneMap& map) {
  for (const TypeInfo* t = &type; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.copy) f.copy(dst, src, map);
    }
  }
}

std::string UnqualifiedName(const char* name) {
  std::string s(name);
  const size_t colon = s.rfind("::");
  return colon == std::string::npos ? s : s.substr(colon + 2);
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

}  // namespace engine::detail

namespace engine {

void Codec<Color>::Read(Color& c, const Json& j, ReadContext& ctx) {
  constexpr const char* kExpected =
      "expected a colour: [r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\"";
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      ctx.Fail(std::string(kExpected) + ", got \"" + s + "\"");
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
      const int hi = detail::HexDigit(s[i + 1]);
      const int lo = detail::HexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) ctx.Fail(std::string(kExpected) + ", got \"" + s + "\"");
      v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    c = {v[0], v[1], v[2], v[3]};
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
    ctx.Fail(
        std::string(kExpected) + ", got " +
        (j.is_array() ? "an array of " + std::to_string(j.size()) : std::string(detail::JsonKindName(j))));
  }
  float v[4] = {1, 1, 1, 1};
  detail::ReadNumbers(v, static_cast<int>(j.size()), j, ctx);
  c = {v[0], v[1], v[2], v[3]};
}

}  // namespace engine
