// GpuResources: how CPU-side pictures and meshes let the GPU backend know they are gone.
//
// A backend keeps its buffers and textures keyed by the address of the object they were made from, and
// re-uploads when the object's revision changes. The objects call gpu::Forget(this) from their
// destructors so the backend can free what it made (and never mistakes a new object at the same address
// for the old one). With no backend installed, Forget does nothing.
#pragma once

namespace engine::gpu {

using ForgetHook = void (*)(const void* key);

void SetForgetHook(ForgetHook hook);
void Forget(const void* key);

}  // namespace engine::gpu
