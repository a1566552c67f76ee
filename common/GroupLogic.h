// GroupLogic: a marker naming a group of logic. Nothing applies or reads it; it documents intent.
#pragma once

#include <string>
#include <utility>

class GroupLogic {
 public:
  explicit GroupLogic(std::string describe = {}) : Describe(std::move(describe)) {}
  std::string Describe;
};
