// Read contexts for values that come from outside content files.
#pragma once

#include "engine/reflect/Type.h"

namespace engine {

// Accepts no references at all (operation arguments delivered as plain text, for instance).
struct ImmediateContext : ReadContext {
  void ResolveReference(const Json&, const TypeInfo& target, std::function<void(Object*)>) override {
    Fail("a reference to " + target.name + " is not accepted here");
  }
};

}  // namespace engine
