// SharedLibrary: a library opened while the program runs instead of mapped at its start, for what most
// runs never use, and its entry points looked up by name.
//
//   std::string error;
//   void* library = OpenSharedLibrary({"libcurl.so.4", "libcurl.so"}, error);
//   bool found = library && BindSymbol(library, "curl_easy_init", api.easy_init);
#pragma once

#include <dlfcn.h>

#include <initializer_list>
#include <string>

namespace engine {

// The first of `names` that opens, kept open for the rest of the run; null with the loader's reason in
// `error` when none does.
inline void* OpenSharedLibrary(std::initializer_list<const char*> names, std::string& error) {
  for (const char* name : names) {
    if (void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
  }
  const char* why = dlerror();
  error = why ? why : "not found";
  return nullptr;
}

// Sets `entry` to the library's `symbol`; false (and `entry` null) when the library has none.
template <class Function>
bool BindSymbol(void* library, const char* symbol, Function*& entry) {
  entry = reinterpret_cast<Function*>(dlsym(library, symbol));
  return entry != nullptr;
}

}  // namespace engine
