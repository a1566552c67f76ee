/*
 * Defines the GL function pointers and looks each one up by name, stopping at the first that is
 * absent.
 */
#include "engine/render/GlApi.h"

#include <SDL.h>

namespace engine::gl {

#define TIPTOE_GL_DEFINE(type, name) type name = nullptr;
TIPTOE_GL_FUNCTIONS(TIPTOE_GL_DEFINE)
#undef TIPTOE_GL_DEFINE

bool Load(const char** missing) {
// For Clear the name joins to "glClear". The name handed back is a string literal, so it outlives
// the call.
#define TIPTOE_GL_LOAD(type, name)                                  \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
  if (!name) {                                                      \
    if (missing) *missing = "gl" #name;                             \
    return false;                                                   \
  }
  TIPTOE_GL_FUNCTIONS(TIPTOE_GL_LOAD)
#undef TIPTOE_GL_LOAD
  return true;
}

}  // namespace engine::gl
