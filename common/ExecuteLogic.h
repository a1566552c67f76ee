// ExecuteLogic: a marker describing a piece of logic. Nothing applies or reads it; it documents intent.
#pragma once

#include <string>
#include <utility>

class ExecuteLogic {
 public:
  explicit ExecuteLogic(std::string describe = {}) : Describe(std::move(describe)) {}
  std::string Describe;
};
