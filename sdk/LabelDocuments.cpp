/*
 * Maps downloaded label documents onto registered records in two passes. ReadLabelRecord first has
 * Project cut the JSON down to the registered members, failing on a missing one, and then lets the
 * registry's reader fill the record through the codecs here. The codecs carry the loose value
 * rules: text from anything, integers from numbers or numeric text. Failures surface as ReadError
 * with the pointer of the member concerned.
 */
#include "sdk/LabelDocuments.h"

#include "engine/reflect/Class.h"
#include "engine/reflect/JsonText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/reflect/Context.h"

namespace engine {

const TypeInfo& Codec<LabelText>::Type() {
  static const TypeInfo t = detail::MakeValueType<LabelText>("LabelText", ValueKind::String);
  return t;
}

void Codec<LabelText>::Read(LabelText& v, const Json& j, ReadContext&) {
  v.value = LabelTextForm(j);
}

const TypeInfo& Codec<LabelInt>::Type() {
  static const TypeInfo t = detail::MakeValueType<LabelInt>("LabelInt", ValueKind::Int);
  return t;
}

// A text is parsed as JSON first, then follows the same path as a plain number: 7, "7" and "7.9"
// all give 7, and -3.7 gives -3. A text holding a quoted string is refused, because its parsed
// form is not a number.
void Codec<LabelInt>::Read(LabelInt& v, const Json& j, ReadContext& ctx) {
  Json parsed;
  const Json* number = &j;
  if (j.is_string()) {
    try {
      // A parse failure is swallowed on purpose: parsed then stays null, and the check below
      // reports the original text instead.
      parsed = ParseJson(j.get<std::string>(), ctx);
    } catch (const ReadError&) {
    }
    if (!parsed.is_number()) ctx.Fail("expected an integer, got the text " + j.dump());
    number = &parsed;
  }
  if (!number->is_number()) ctx.Fail(std::string("expected an integer, got ") + detail::JsonKindName(j));
  using Limits = std::numeric_limits<int>;
  // Tested before the signed case, because is_number_integer is also true for unsigned values, and
  // a huge one read as int64 could turn negative and pass the range check.
  if (number->is_number_unsigned()) {
    const auto u = number->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(Limits::max())) ctx.Fail("integer out of range");
    v.value = static_cast<int>(u);
  } else if (number->is_number_integer()) {
    const auto i = number->get<std::int64_t>();
    if (i < Limits::min() || i > Limits::max()) ctx.Fail("integer out of range");
    v.value = static_cast<int>(i);
  } else {
    const double whole = std::trunc(number->get<double>());
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused
    // too. Cutting comes first, so 2147483647.5 still fits.
    if (!(whole >= Limits::min() && whole <= Limits::max())) ctx.Fail("integer out of range");
    v.value = static_cast<int>(whole);
  }
}

// Project recognises this type by the address of the static, since its kind is the same as
// LabelText's.
const TypeInfo& Codec<LabelJson>::Type() {
  static const TypeInfo t = detail::MakeValueType<LabelJson>("LabelJson", ValueKind::String);
  return t;
}

}  // namespace engine

namespace {

using engine::Json;
using engine::ReadContext;

// The part of `json` that `type` describes: members no record registers are dropped, so the registry's
// strict reader sees only what it knows; a registered member that is missing fails here.
Json Project(const engine::TypeInfo& type, const Json& json, ReadContext& ctx) {
  // Kept whole, unknown members included: the content is projected only when a later read gives it
  // a record type of its own.
  if (&type == &engine::Codec<LabelJson>::Type()) return json;
  switch (type.kind) {
    case engine::ValueKind::Record: {
      if (!json.is_object()) {
        ctx.Fail(std::string("expected an object, got ") + engine::detail::JsonKindName(json));
      }
      Json out = Json::object();
      // Climbs the base chain, so inherited members are required and copied as well.
      for (const engine::TypeInfo* t = &type; t; t = t->base) {
        for (const engine::FieldInfo& f : t->fields) {
          // A field without a setter cannot be read in, so it is neither demanded nor copied.
          if (!f.set) continue;
          ReadContext::Step step(ctx, f.name);
          const auto it = json.find(f.name);
          if (it == json.end()) ctx.Fail("the member is missing");
          // For a LabelRegion, {"name":"A","id":"7","x":1} becomes {"name":"A","id":"7"}; the text
          // "7" is left for the LabelInt codec to convert.
          out[f.name] = Project(*f.type, *it, ctx);
        }
      }
      return out;
    }
    case engine::ValueKind::List: {
      if (!json.is_array()) {
        ctx.Fail(std::string("expected an array, got ") + engine::detail::JsonKindName(json));
      }
      Json out = Json::array();
      for (size_t i = 0; i < json.size(); ++i) {
        // The index joins the error pointer, so a bad second element of "special" is reported
        // under special/1.
        ReadContext::Step step(ctx, std::to_string(i));
        out.push_back(Project(*type.element, json[i], ctx));
      }
      return out;
    }
    // Plain values pass unchecked here; their codec judges them in the second pass.
    default:
      return json;
  }
}

}  // namespace

Json ParseLabelJson(const std::string& text) {
  return engine::ParseJson(text, kLabelMaxDepth);
}

std::string LabelTextForm(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  // Compact JSON text: 1 gives "1" and null gives "null", not an empty text. The replace handler
  // substitutes invalid UTF-8, where the default one would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string DescribeLabelError(const engine::ReadError& error) {
  return error.pointer().empty() ? std::string(error.what()) : error.Describe();
}

void ReadLabelRecord(const engine::TypeInfo& type, void* record, const Json& json,
                     const std::string& pointer) {
  engine::ImmediateContext ctx;
  ctx.pointer = pointer;
  const Json known = Project(type, json, ctx);
  // Set again so that messages from the second pass start at the same place, whatever the first
  // pass left behind.
  ctx.pointer = pointer;
  type.read(record, known, ctx);
}

// Separate from the Country record because registered members are required: one record holding
// both would refuse a reply that has only one of them.
TIPTOE_REFLECT(LabelCityReply, void) {
  t.field("City", &LabelCityReply::City);
}

TIPTOE_REFLECT(LabelCountryReply, void) {
  t.field("Country", &LabelCountryReply::Country);
}

TIPTOE_REFLECT(LabelStatus, void) {
  t.field("code", &LabelStatus::code);
}

TIPTOE_REFLECT(LabelEnvelope, void) {
  t.field("data", &LabelEnvelope::data);
}

TIPTOE_REFLECT(LabelRegion, void) {
  t.field("name", &LabelRegion::name);
  t.field("id", &LabelRegion::id);
}

// A switch value that is not a number fails the read, whereas LabelSelfSwitch below accepts any
// value as text.
TIPTOE_REFLECT(LabelSwitch, void) {
  t.field("switchname", &LabelSwitch::switchname);
  t.field("switchvalue", &LabelSwitch::switchvalue);
}

TIPTOE_REFLECT(LabelSelfSwitch, void) {
  t.field("switchname", &LabelSelfSwitch::switchname);
  t.field("switchvalue", &LabelSelfSwitch::switchvalue);
}

TIPTOE_REFLECT(LabelData, void) {
  t.field("blocked", &LabelData::blocked);
  t.field("special", &LabelData::special);
  t.field("common", &LabelData::common);
  t.field("selfswitch", &LabelData::selfswitch);
}
