/*
 * Reads typed arguments out of a request's JSON object and reports a missing or wrong one as a
 * BadRequest that begins with the command's name. The typed readers look keys up through Find and
 * report through Fail, which does not return, so code after a failed test can rely on what was
 * tested. The JSON is held by reference and must outlive the Request.
 */
#include "app/automation/Request.h"

#include <cmath>

#include "engine/reflect/Codec.h"
#include "engine/reflect/Context.h"

namespace tiptoe::automation {

const char* KindOf(const Json& value) {
  return engine::detail::JsonKindName(value);
}

// A missing or non-string "cmd" throws the JSON library's own exception here, not BadRequest, so
// the caller has to check it first.
Request::Request(const Json& body) : body_(body), cmd_(body.at("cmd").get<std::string>()) {}

void Request::Fail(const std::string& message) const {
  throw BadRequest(cmd_ + ": " + message);
}

void Request::Check(std::initializer_list<const char*> allowed) const {
  for (const auto& [key, value] : body_.items()) {
    if (key == "id" || key == "cmd") continue;
    bool known = false;
    for (const char* a : allowed)
      known = known || key == a;
    if (!known) Fail("unknown argument \"" + key + "\"");
  }
}

bool Request::Has(const char* key) const {
  return body_.contains(key);
}

// Points into the request's own JSON, not to a copy. A key given as null is present and yields a
// non-null pointer.
const Json* Request::Find(const char* key) const {
  auto it = body_.find(key);
  return it == body_.end() ? nullptr : &*it;
}

std::optional<std::string> Request::OptString(const char* key) const {
  const Json* v = Find(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) Fail(std::string(key) + " must be a string, got " + KindOf(*v));
  return v->get<std::string>();
}

std::string Request::String(const char* key) const {
  std::optional<std::string> s = OptString(key);
  if (!s) Fail(std::string("needs ") + key);
  if (s->empty()) Fail(std::string(key) + " must not be empty");
  return *s;
}

long Request::Int(const char* key, long min, long max, long default_value) const {
  if (!Find(key)) return default_value;
  return Int(key, min, max);
}

long Request::Int(const char* key, long min, long max) const {
  const Json* v = Find(key);
  if (!v) Fail(std::string("needs ") + key);
  const std::string range = " must be an integer from " + std::to_string(min) + " to " + std::to_string(max);
  // Read as the codecs read integers: exactly, with no trip through a double that could round past the
  // type's end.
  long value = 0;
  try {
    engine::ImmediateContext ctx;
    engine::Codec<long>::Read(value, *v, ctx);
  } catch (const engine::ReadError&) {
    // Decides how to show the refused value: a whole number, such as one too large for long, is
    // printed as it is, while 2.5 or a string is described by its kind.
    const bool whole =
        v->is_number() && !(v->is_number_float() && std::floor(v->get<double>()) != v->get<double>());
    Fail(std::string(key) + range + ", got " + (whole ? v->dump() : KindOf(*v)));
  }
  // Both bounds are allowed values.
  if (value < min || value > max) Fail(std::string(key) + range + ", got " + v->dump());
  return value;
}

double Request::Number(const char* key) const {
  const Json* v = Find(key);
  if (!v) Fail(std::string("needs ") + key);
  if (!v->is_number()) Fail(std::string(key) + " must be a number, got " + KindOf(*v));
  const double d = v->get<double>();
  if (!std::isfinite(d)) Fail(std::string(key) + " must be a finite number");
  return d;
}

bool Request::Bool(const char* key, bool default_value) const {
  const Json* v = Find(key);
  if (!v) return default_value;
  if (!v->is_boolean()) Fail(std::string(key) + " must be true or false, got " + KindOf(*v));
  return v->get<bool>();
}

}  // namespace tiptoe::automation
