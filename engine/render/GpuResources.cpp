#include "engine/render/GpuResources.h"

namespace engine::gpu {

namespace {
ForgetHook g_hook = nullptr;
}

void SetForgetHook(ForgetHook hook) {
  g_hook = hook;
}

void Forget(const void* key) {
  if (g_hook) g_hook(key);
}

}  // namespace engine::gpu
