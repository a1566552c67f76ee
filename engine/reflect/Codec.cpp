/*
 * Holds the non-template half of reflection: converting values, references and records between
 * memory and JSON, so that templates instantiated per class only call in here. A field's read or
 * write starts in the operations BindValueField attaches, goes through the field's TypeInfo and
 * lands in a codec, which for records loops back over their own fields. Readers report bad input
 * through ctx.Fail and the code after such a call assumes it did not return. ReadContext::Step
 * objects name the key or index being read while they are in scope.
 */
#include "engine/reflect/Codec.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "engine/reflect/Class.h"

namespace engine::detail {

// The names carry their own article because callers splice them straight after "got ".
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

// Writes straight into `out`, so a bad third element leaves the first two overwritten. The codecs
// here therefore pass a local buffer and assign the real value only afterwards.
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

Json WriteSignedInteger(std::int64_t v) {
  return v;
}

// Kept apart from the signed version so that values above the signed 64-bit maximum stay exact.
Json WriteUnsignedInteger(std::uint64_t v) {
  return v;
}

namespace {

// An integral JSON float like 3.0 is accepted when it lies in [min, max + 1): both ends are exact doubles.
void CheckIntegralNumber(double d, double min, double end, ReadContext& ctx) {
  // NaN is refused here, since it never equals itself; infinities pass this test and fail the
  // range test below. Both tests must run before the callers cast, because converting an
  // out-of-range double to an integer is undefined.
  if (std::floor(d) != d) ctx.Fail("expected an integer, got a number");
  if (d < min || d >= end) ctx.Fail("integer out of range");
}

}  // namespace

std::int64_t ReadSignedInteger(const Json& j, ReadContext& ctx, std::int64_t min, std::int64_t max) {
  // Must come before is_number_integer(), which is also true for unsigned values: a huge one
  // fetched as signed would wrap to a negative number.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(max)) ctx.Fail("integer out of range");
    return static_cast<std::int64_t>(u);
  }
  if (j.is_number_integer()) {
    const auto i = j.get<std::int64_t>();
    if (i < min || i > max) ctx.Fail("integer out of range");
    return i;
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    // The end is max + 1, computed by halves so the integer arithmetic cannot overflow. For max =
    // 127: 127 / 2 + 1 = 64, doubled is 128, so 127.0 passes and 128.0 fails.
    CheckIntegralNumber(d, static_cast<double>(min), 2.0 * static_cast<double>(max / 2 + 1), ctx);
    return static_cast<std::int64_t>(d);
  }
  ctx.Fail(std::string("expected an integer, got ") + JsonKindName(j));
}

std::uint64_t ReadUnsignedInteger(const Json& j, ReadContext& ctx, std::uint64_t max) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > max) ctx.Fail("integer out of range");
    return u;
  }
  if (j.is_number_integer()) {
    const auto i = j.get<std::int64_t>();
    // The sign is tested first; cast to unsigned, -1 would become the largest value and could pass
    // for a 64-bit type.
    if (i < 0 || static_cast<std::uint64_t>(i) > max) ctx.Fail("integer out of range");
    return static_cast<std::uint64_t>(i);
  }
  if (j.is_number_float()) {
    const double d = j.get<double>();
    CheckIntegralNumber(d, 0.0, 2.0 * static_cast<double>(max / 2 + 1), ctx);
    return static_cast<std::uint64_t>(d);
  }
  ctx.Fail(std::string("expected an integer, got ") + JsonKindName(j));
}

Json WriteFloatingNumber(double v) {
  return std::isfinite(v) ? Json(v) : Json(nullptr);
}

double ReadFloatingNumber(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail(std::string("expected a number, got ") + JsonKindName(j));
  return j.get<double>();
}

Json WriteNumbers(const float* values, int n) {
  Json a = Json::array();
  for (int i = 0; i < n; ++i)
    a.push_back(values[i]);
  return a;
}

Json WriteReference(const Object* object) {
  if (!object || !object->IsAlive()) return nullptr;
  // The id and name come from the scene object, but the type is that of the object referred to, so
  // a component is still told apart from its owner.
  if (const Object* go = object->SceneObject()) {
    return {{"id", go->GetInstanceID()}, {"name", go->name()}, {"type", object->GetType().name}};
  }
  if (object->IsAsset()) return {{"asset", object->name()}, {"type", object->GetType().name}};
  return {{"id", object->GetInstanceID()}, {"type", object->GetType().name}};
}

Json WriteRecord(const TypeInfo& type, const void* record) {
  Json out = Json::object();
  // Walks from the type itself up through its bases. ClassBuilder gives each field a getter, so
  // `get` is called untested, unlike `set` and `copy`.
  for (const TypeInfo* t = &type; t; t = t->base) {
    for (const FieldInfo& f : t->fields)
      out[f.name] = f.get(record);
  }
  return out;
}

// A partial update: fields absent from the JSON keep their values. Fields set before a failure
// stay set here; putting them back is up to Codec<T>::Read for records.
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
      // Read-only fields and properties registered with copy = false have no copy operation and
      // are skipped.
      if (f.copy) f.copy(dst, src, map);
    }
  }
}

// Needs `type` and `address` set beforehand. The lambdas capture copies of both instead of `f`,
// which the builder moves into its list afterwards.
void BindValueField(FieldInfo& f) {
  const TypeInfo* type = f.type;
  std::function<void*(void*)> address = f.address;
  f.get = [type, address](const void* self) { return type->write(address(const_cast<void*>(self))); };
  f.set = [type, address](void* self, const Json& j, ReadContext& ctx) { type->read(address(self), j, ctx); };
  f.copy = [type, address](void* dst, const void* src, const CloneMap& map) {
    type->copy(address(dst), address(const_cast<void*>(src)), map);
  };
  // Tested at registration, so a self-referring type must have `deref` set before its element type
  // is resolved, as Codec<Ref<T>>::Type does.
  if (type->deref) {
    f.target = [type, address](const void* self) { return type->deref(address(const_cast<void*>(self))); };
  }
}

// The count must match exactly, and an operation without arguments still needs an empty array. The
// result points into `args`, which must outlive it.
const Json::array_t& Arguments(const Json& args, size_t count, ReadContext& ctx) {
  if (!args.is_array() || args.size() != count)
    ctx.Fail("expected " + std::to_string(count) + " argument(s)");
  return args.get_ref<const Json::array_t&>();
}

// "a::b::C" gives "C"; a name without "::" is returned whole.
std::string UnqualifiedName(const char* name) {
  std::string s(name);
  const size_t colon = s.rfind("::");
  return colon == std::string::npos ? s : s.substr(colon + 2);
}

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The unsigned char cast matters: std::tolower is undefined for negative values, which a
  // non-ASCII char can be.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

}  // namespace engine::detail

namespace engine {

// Static, because fields keep a pointer to their type for the life of the process.
const TypeInfo& Codec<bool>::Type() {
  static const TypeInfo t = detail::MakeValueType<bool>("bool", ValueKind::Bool);
  return t;
}

Json Codec<bool>::Write(bool v) {
  return v;
}

void Codec<bool>::Read(bool& v, const Json& j, ReadContext& ctx) {
  if (!j.is_boolean()) ctx.Fail(std::string("expected a boolean, got ") + detail::JsonKindName(j));
  v = j.get<bool>();
}

const TypeInfo& Codec<std::string>::Type() {
  static const TypeInfo t = detail::MakeValueType<std::string>("string", ValueKind::String);
  return t;
}

Json Codec<std::string>::Write(const std::string& v) {
  return v;
}

void Codec<std::string>::Read(std::string& v, const Json& j, ReadContext& ctx) {
  if (!j.is_string()) ctx.Fail(std::string("expected a string, got ") + detail::JsonKindName(j));
  v = j.get<std::string>();
}

const TypeInfo& Codec<Quaternion>::Type() {
  static const TypeInfo t = detail::MakeValueType<Quaternion>("Quaternion", ValueKind::Vector);
  return t;
}

Json Codec<Quaternion>::Write(const Quaternion& q) {
  return Json::array({q.x, q.y, q.z, q.w});
}

void Codec<Quaternion>::Read(Quaternion& q, const Json& j, ReadContext& ctx) {
  float v[4];
  detail::ReadNumbers(v, 4, j, ctx);
  // JSON order is x, y, z, w, but the constructor takes w first.
  const Quaternion read(v[3], v[0], v[1], v[2]);
  const float len = glm::length(read);
  // Written as a negation so that a NaN length fails too. Other lengths are normalised: [0, 0, 0,
  // 2] is stored as [0, 0, 0, 1].
  if (!(len >= 1e-6f)) ctx.Fail("a rotation cannot be the zero quaternion");
  q = read / len;
}

const TypeInfo& Codec<Color>::Type() {
  static const TypeInfo t = detail::MakeValueType<Color>("Color", ValueKind::Vector);
  return t;
}

Json Codec<Color>::Write(const Color& c) {
  return Json::array({c.r, c.g, c.b, c.a});
}

void Codec<Color>::Read(Color& c, const Json& j, ReadContext& ctx) {
  constexpr const char* kExpected =
      "expected a colour: [r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\"";
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      ctx.Fail(std::string(kExpected) + ", got \"" + s + "\"");
    float v[4] = {1, 1, 1, 1};
    // Each step takes two digits after the '#'. "#FF8000" gives 255/255 = 1, 128/255 ≈ 0.502 and
    // 0; with no fourth pair, alpha keeps its initial 1.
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
  // A three-element array fills only the first three, leaving alpha at 1.
  float v[4] = {1, 1, 1, 1};
  detail::ReadNumbers(v, static_cast<int>(j.size()), j, ctx);
  c = {v[0], v[1], v[2], v[3]};
}

}  // namespace engine
