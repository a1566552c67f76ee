// One rendered frame of 200 lit cubes: through the GL ES backend off-screen (Mesa's software rasteriser
// when there is no GPU), and the same frame built for the null backend (what a headless run pays).
//   ./build/bench/tiptoe_bench --benchmark_filter=Render
// Each benchmark reports the median of 10 repetitions and the draw calls of its frame.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

void BuildScene() {
  World::Reset();
  GameObject& cam = GameObject::Create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position({0, 14, -16});
  cam.transform().LookAt({0, 0, 0});
  cam.AddComponent<Camera>();
  GameObject& sun = GameObject::Create("Sun");
  sun.transform().set_eulerAngles({50, -30, 0});
  sun.AddComponent<Light>();
  // 20 × 10 cubes on the floor, every one with its own material colour.
  for (int i = 0; i < 200; ++i) {
    GameObject& go = GameObject::Create("Cube");
    go.transform().set_position(
        {static_cast<float>(i % 20) - 9.5f, 0, static_cast<float>(i / 20) * 1.5f - 7});
    go.transform().set_eulerAngles({0, static_cast<float>(i * 17 % 360), 0});
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetPrimitive(PrimitiveType::Cube);
    r.material().color = {0.3f + 0.7f * static_cast<float>(i % 7) / 6, 0.5f,
                          1.0f - static_cast<float>(i % 5) / 5, 1};
  }
}

void RenderFrames(benchmark::State& state) {
  int draws = 0;
  for (auto _ : state) {
    draws = Graphics::RenderFrame().drawCalls();
    Graphics::WaitForGpu();
  }
  state.counters["draw_calls"] = draws;
}

void BM_RenderFrameGl(benchmark::State& state) {
  Log::SetEcho(false);
  WindowOptions options;
  options.video_driver = "offscreen";
  options.vsync = false;
  if (!Window::Open(options) || !Graphics::UseGlBackend()) {
    state.SkipWithError("no GL ES context here");
    Window::Close();
    return;
  }
  BuildScene();
  Graphics::RenderFrame();  // uploads the cube and compiles the shaders outside the measurement
  Graphics::WaitForGpu();
  // To look at the measured frame: TIPTOE_BENCH_SCREENSHOT=/tmp/bench.png
  if (const char* path = std::getenv("TIPTOE_BENCH_SCREENSHOT")) Graphics::Screenshot(path);
  RenderFrames(state);
  Graphics::Shutdown();
  Window::Close();
  World::Reset();
}

void BM_RenderFrameNull(benchmark::State& state) {
  Log::SetEcho(false);
  Graphics::UseNullBackend();
  BuildScene();
  RenderFrames(state);
  World::Reset();
}

BENCHMARK(BM_RenderFrameGl)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_RenderFrameNull)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace engine
