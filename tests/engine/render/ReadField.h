// For the render tests that read registered fields; kept apart from RenderTestSupport.h so that the
// others compile without the JSON library.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Object.h"
#include "engine/reflect/Type.h"

namespace engine::render_test {

// A registered field read through the registry, as the automation driver reads it.
inline Json ReadField(const Object& object, const std::string& field) {
  const FieldInfo* f = object.GetType().FindField(field);
  if (!f) {
    ADD_FAILURE() << object.GetType().name << " has no field " << field;
    return nullptr;
  }
  return f->get(static_cast<const void*>(&object));
}

}  // namespace engine::render_test
