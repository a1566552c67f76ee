#include "engine/render/GpuResources.h"

#include <atomic>

namespace engine::gpu {

namespace {
// Content may load (and drop meshes) on another thread while the backend starts and installs its hook.
std::atomic<ForgetHook> g_hook = nullptr;
}  // namespace

void SetForgetHook(ForgetHook hook) {
  g_hook.store(hook);
}

void Forget(const void* key) {
  if (ForgetHook hook = g_hook.load()) hook(key);
}

}  // namespace engine::gpu
