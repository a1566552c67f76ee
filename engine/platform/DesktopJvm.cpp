#include "engine/platform/DesktopJvm.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <optional>

#include "engine/platform/HostBridge.h"

#ifndef TIPTOE_JVM_LIBRARY
#define TIPTOE_JVM_LIBRARY "libjvm.so"
#endif

namespace engine {

namespace {

using CreateJavaVmFn = jint(JNICALL*)(JavaVM**, void**, void*);
using GetCreatedJavaVmsFn = jint(JNICALL*)(JavaVM**, jsize, jsize*);

struct Started {
  JavaVM* vm = nullptr;  // null when the attempt failed
  DesktopJvmOptions options;
  std::string failure;
};

[[noreturn]] void Fail(const std::string& detail) {
  throw HostError(HostError::Kind::kBridgeFailure, "", "starting the JVM: " + detail);
}

std::string LibraryPath(const DesktopJvmOptions& options) {
  if (!options.jvm_library.empty()) return options.jvm_library;
  if (const char* env = std::getenv("TIPTOE_JVM_LIBRARY"); env && *env) return env;
  return TIPTOE_JVM_LIBRARY;
}

// Loading the library can be retried (another path); a VM that failed to start cannot, so that failure is
// reported through `started` and kept.
JavaVM* Create(const DesktopJvmOptions& options, std::optional<Started>& started) {
  const std::string library = LibraryPath(options);
  // Kept open for the life of the process: the VM's code lives in it.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!handle) {
    const char* error = dlerror();
    Fail("cannot load " + library + ": " + (error ? error : "unknown error"));
  }
  auto get_created = reinterpret_cast<GetCreatedJavaVmsFn>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
  auto create = reinterpret_cast<CreateJavaVmFn>(dlsym(handle, "JNI_CreateJavaVM"));
  if (!get_created || !create) Fail(library + " is not a JVM library (JNI_CreateJavaVM missing)");

  JavaVM* existing = nullptr;
  jsize count = 0;
  if (get_created(&existing, 1, &count) == JNI_OK && count > 0) {
    started.emplace(Started{existing, options, {}});
    return existing;
  }

  std::vector<std::string> texts;
  texts.push_back("-Djava.class.path=" + options.class_path);
  // Leave SIGINT, SIGTERM and SIGQUIT to the game; the VM still uses the signals it needs internally.
  texts.push_back("-Xrs");
  texts.insert(texts.end(), options.vm_options.begin(), options.vm_options.end());
  std::vector<JavaVMOption> vm_options(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    vm_options[i].optionString = texts[i].data();
    vm_options[i].extraInfo = nullptr;
  }
  JavaVMInitArgs args{};
  args.version = JNI_VERSION_1_8;
  args.nOptions = static_cast<jint>(vm_options.size());
  args.options = vm_options.data();
  args.ignoreUnrecognized = JNI_FALSE;

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint status = create(&vm, reinterpret_cast<void**>(&env), &args);
  started.emplace();
  started->options = options;
  if (status != JNI_OK || !vm) {
    started->failure = "JNI_CreateJavaVM returned " + std::to_string(status);
    Fail(started->failure);
  }
  started->vm = vm;
  return vm;
}

}  // namespace

JavaVM* StartDesktopJvm(const DesktopJvmOptions& options) {
  static std::mutex mutex;
  static std::optional<Started> started;
  std::lock_guard lock(mutex);
  if (!started) return Create(options, started);
  if (!started->vm) Fail(started->failure + "; a VM that failed to start cannot be started again");
  if (!(started->options == options)) Fail("a JVM with other options is already running in this process");
  return started->vm;
}

}  // namespace engine
