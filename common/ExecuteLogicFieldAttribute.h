// ExecuteLogicFieldAttribute: a marker with a message for a field. Nothing applies or reads it.
#pragma once

#include <string>
#include <utility>

class ExecuteLogicFieldAttribute {
 public:
  explicit ExecuteLogicFieldAttribute(std::string message) : message(std::move(message)) {}
  std::string message;
};
