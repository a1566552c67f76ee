// The remote documents of the label configuration (the location reply, the region list, the label
// document) as registered records, and the reader that maps a downloaded text onto them.
//
//   const engine::Json doc = ParseLabelJson(body);                  // throws engine::ReadError
//   const int code = ReadLabelRecord<LabelStatus>(doc).code.value;  // throws engine::ReadError
//
// The documents come from servers this build does not control, so reading them differs from reading
// content in three ways: members a record does not register are ignored (a server may add some); every
// member a record registers must be present (a missing one is an error naming its JSON pointer); and the
// values follow the documents' own conventions, carried by three value types:
//   LabelText  any value, taken in its text form: a string as it is, anything else as its JSON text;
//   LabelInt   a number, or a text holding one (cut to a whole number, toward zero); it must fit an int;
//   LabelJson  any value, kept as it is for a later read.
// Records that are read in stages (a status code before the rest) are split into one record per stage,
// so "every registered member is required" holds for each.
//
// A text that is not JSON, not UTF-8, or nested deeper than kLabelMaxDepth is refused by ParseLabelJson.
// Nothing here decides anything about switches or regions; ViRaziUtilLoader does.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/Declare.h"
#include "engine/reflect/Codec.h"

struct LabelText {
  std::string value;
  bool operator==(const LabelText&) const = default;
};

struct LabelInt {
  int value = 0;
  bool operator==(const LabelInt&) const = default;
};

struct LabelJson {
  engine::Json value;
};

namespace engine {

template <>
struct Codec<LabelText> : detail::PlainCopy<LabelText> {
  static const TypeInfo& Type();
  static Json Write(const LabelText& v) { return v.value; }
  static void Read(LabelText& v, const Json& j, ReadContext& ctx);
};

template <>
struct Codec<LabelInt> : detail::PlainCopy<LabelInt> {
  static const TypeInfo& Type();
  static Json Write(const LabelInt& v) { return v.value; }
  static void Read(LabelInt& v, const Json& j, ReadContext& ctx);
};

template <>
struct Codec<LabelJson> : detail::PlainCopy<LabelJson> {
  static const TypeInfo& Type();
  static Json Write(const LabelJson& v) { return v.value; }
  static void Read(LabelJson& v, const Json& j, ReadContext&) { v.value = j; }
};

}  // namespace engine

// The location reply: a place name under "City" or, failing that, "Country" (other members ignored).
struct LabelCityReply {
  TIPTOE_RECORD(LabelCityReply)
  LabelText City;
};
struct LabelCountryReply {
  TIPTOE_RECORD(LabelCountryReply)
  LabelText Country;
};

// The first stage of the region list and of the label document: the status code (1000 is success).
struct LabelStatus {
  TIPTOE_RECORD(LabelStatus)
  LabelInt code;
};
// The second stage: the payload.
struct LabelEnvelope {
  TIPTOE_RECORD(LabelEnvelope)
  LabelJson data;
};

// One element of the region list's "data" array.
struct LabelRegion {
  TIPTOE_RECORD(LabelRegion)
  LabelText name;
  LabelInt id;
};

// An element of "special" and "common": a switch is on when its value is 1.
struct LabelSwitch {
  TIPTOE_RECORD(LabelSwitch)
  LabelText switchname;
  LabelInt switchvalue;
};
// An element of "selfswitch": a setting whose value is a text (meant to hold a decimal integer).
struct LabelSelfSwitch {
  TIPTOE_RECORD(LabelSelfSwitch)
  LabelText switchname;
  LabelText switchvalue;
};

// The label document's "data".
struct LabelData {
  TIPTOE_RECORD(LabelData)
  LabelText blocked;  // region ids separated by ","; empty: no region is blocked
  std::vector<LabelSwitch> special;
  std::vector<LabelSwitch> common;
  std::vector<LabelSelfSwitch> selfswitch;
};

inline constexpr int kLabelMaxDepth = 64;

// Parses a downloaded text (engine::ParseJson with the documents' depth limit). Throws engine::ReadError
// (empty pointer) if it is not a JSON document.
engine::Json ParseLabelJson(const std::string& text);

// A value's text form: a string as it is, anything else as its JSON text.
std::string LabelTextForm(const engine::Json& value);

// "<pointer>: <message>", or the message alone for a failure of the whole document.
std::string DescribeLabelError(const engine::ReadError& error);

// Reads `json` into a record of `type` by the rules above; `pointer` is where `json` sits in its document
// (error messages start from it). Throws engine::ReadError, after which `record` may be partly read:
// read into a fresh record, as the template below does.
void ReadLabelRecord(const engine::TypeInfo& type, void* record, const engine::Json& json,
                     const std::string& pointer);

template <class T>
T ReadLabelRecord(const engine::Json& json, const std::string& pointer = {}) {
  T record;
  ReadLabelRecord(T::StaticType(), &record, json, pointer);
  return record;
}
