// One rendered frame of a real level through the GL ES backend off-screen (Mesa's llvmpipe when there is
// no GPU): the game scene's camera and light over the level template as LevelMgr instantiates it, settled
// for a second of physics, the HUD left out (it is the same picture whatever the room looks like).
//   ./build/bench/tiptoe_bench --benchmark_filter=LevelFrame
// Arguments: the level, and whether the sleeper moves every frame (as while a handle is dragged: the
// shadow map is drawn again each frame) or the room stands still (the map is kept from the frame before).
// Each benchmark reports the median of 10 repetitions and the draw calls of its frame. To look at the
// measured frame: TIPTOE_BENCH_SCREENSHOT=/tmp/level (one file per level, ".N.png" appended).
// Multisampling follows the backend's rule (none on a software rasteriser); TIPTOE_MSAA=4 forces it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/GameMgr.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/base/Log.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/Ripple.h"
#include "engine/render/StaticBatch.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace {

void BuildLevel(int level) {
  engine::World::Reset();
  engine::Loop::RemoveAllHooks();
  engine::ProjectSettings::Set(nullptr);
  engine::Physics::Install();
  GameMgr::Instance().IsGameOver = true;  // before play: the props hear their contacts and do nothing
  const engine::GameObject& scene = engine::Assets::Load<engine::Prefab>("scenes/Game.json")->root();
  for (const char* part : {"Main Camera", "Directional Light"}) {
    if (const engine::Transform* t = scene.transform().Find(part)) engine::Instantiate(t->gameObject());
  }
  engine::GameObject& room = engine::Instantiate(
      *engine::Assets::Load<engine::Prefab>("levels/level0" + std::to_string(level) + ".json"));
  engine::StaticBatch::Combine(room);  // as GameMgr does when it loads a level
  for (int i = 0; i < 50; ++i)
    engine::Physics::Step(engine::Time::fixedDeltaTime());
}

void BM_LevelFrameGl(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::WindowOptions options;
  options.video_driver = "offscreen";
  options.vsync = false;
  if (!engine::Window::Open(options) || !engine::Graphics::UseGlBackend()) {
    state.SkipWithError("no GL ES context here");
    engine::Window::Close();
    return;
  }
  BuildLevel(static_cast<int>(state.range(0)));
  engine::Graphics::RenderFrame();  // uploads and compiles outside the measurement
  engine::Graphics::WaitForGpu();
  if (const char* path = std::getenv("TIPTOE_BENCH_SCREENSHOT"))
    engine::Graphics::Screenshot(std::string(path) + "." + std::to_string(state.range(0)) + ".png");
  engine::GameObject* moving = state.range(1) ? engine::World::Get().Find("Sleeper") : nullptr;
  engine::Transform* sleeper = moving ? &moving->transform() : nullptr;
  std::vector<engine::Ripple*> water;
  for (engine::Component* c : engine::World::Get().FindObjectsOfType(engine::Ripple::StaticType()))
    water.push_back(static_cast<engine::Ripple*>(c));
  int draws = 0;
  float nudge = 0.001f;
  float seconds = 0;
  for (auto _ : state) {
    seconds += 1.0f / 60.0f;
    for (engine::Ripple* w : water)
      w->Wave(seconds);  // the water moves in every frame
    if (sleeper) {
      sleeper->set_position(sleeper->position() + engine::Vector3(nudge, 0, 0));
      nudge = -nudge;
    }
    draws = engine::Graphics::RenderFrame().drawCalls();
    engine::Graphics::WaitForGpu();
  }
  state.counters["draw_calls"] = draws;
  engine::Graphics::Shutdown();
  engine::Window::Close();
  engine::World::Reset();
  engine::Physics::Uninstall();
}

BENCHMARK(BM_LevelFrameGl)
    ->ArgsProduct({{1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
