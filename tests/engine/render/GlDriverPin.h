// PinGlDriver: for tests that open a GL window; call it once the window is open.
#pragma once

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace engine {

// Keeps the GL driver's libraries loaded when the window closes. Unloaded, the driver's lasting
// allocations (its option strings, its compiler's caches) lose the globals that point at them and the
// sanitizer build's leak checker reports them, from frames of a module it can no longer name; loaded,
// they are simply reachable.
inline void PinGlDriver() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const char* name = info->dlpi_name;
        if (name && *name &&
            (std::strstr(name, "dri") || std::strstr(name, "EGL") || std::strstr(name, "GL") ||
             std::strstr(name, "glapi") || std::strstr(name, "LLVM"))) {
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

}  // namespace engine
