// Request: one automation request and typed access to its arguments.
//
// Every accessor checks what it reads and throws BadRequest with a message that names the command, the
// argument and what was wrong ("step: frames must be an integer from 0 to 1000000, got a string"), so a
// command validates everything before it changes anything. Check(allowed) refuses arguments the command
// does not know: a misspelt argument must not be silently ignored.
#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/reflect/Type.h"

namespace tiptoe::automation {

using engine::Json;

class BadRequest : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Request {
 public:
  // `body` is a JSON object with a string "cmd".
  explicit Request(const Json& body);

  const std::string& cmd() const { return cmd_; }
  const Json& body() const { return body_; }

  // Throws BadRequest for an argument other than "id", "cmd" and `allowed`.
  void Check(std::initializer_list<const char*> allowed) const;

  bool Has(const char* key) const;
  // The argument as given, or null when absent.
  const Json* Find(const char* key) const;

  std::string String(const char* key) const;  // required, non-empty
  std::optional<std::string> OptString(const char* key) const;
  long Int(const char* key, long min, long max) const;  // required
  long Int(const char* key, long min, long max, long default_value) const;
  double Number(const char* key) const;  // required, finite
  bool Bool(const char* key, bool default_value) const;

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  const Json& body_;
  std::string cmd_;
};

// "a string", "an integer", …: the kind of a JSON value, for messages.
const char* KindOf(const Json& value);

}  // namespace tiptoe::automation
