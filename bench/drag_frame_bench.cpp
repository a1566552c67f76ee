// One headless frame of the game with a handle held and dragged, on level 2.
//
// The game starts as the program starts it headless (content check, play services, the launch scene,
// the game scene), with its preference store in a temporary folder. Level 2 is entered through the state
// machine and settles for 30 frames; play starts; the mouse presses on the right hand's handle at its
// screen point. Timed: Loop::RunFrame at the fixed headless frame delta, each frame after the pointer moved
// one step along a circle over the floor — the whole frame: input, the pointer events (UI hit test, the
// handle's floor ray cast), the physics steps, Update, the headless end of the frame. Every repetition runs
// the same number of frames, so the game takes the same course in every run whatever the machine's speed
// (a count chosen by timing would let one run's sleeper wander where another's does not).
//
//   BM_HeldDragFrame   one frame (medians of 9 repetitions of 2000 frames); refused when the handle was let
//   go
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <string>

#include "app/App.h"
#include "common/TransformHelper.h"
#include "core/GameContent.h"
#include "core/GameMgr.h"
#include "core/SettingMgr.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/UserData.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "play/Drag.h"
#include "sdk/StoreFlag.h"
#include "sdk/ZkFirstScene.h"

namespace {

constexpr int kLevel = 2;
constexpr const char* kHandle = "HandleHandR";
constexpr int kSettleFrames = 30;
constexpr float kRadius = 0.05f;
constexpr int kPeriod = 240;  // frames per circle: slow enough that the noise meter never fills

void Frame() {
  engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
}

engine::Vector2 ScreenOf(const engine::Camera& camera, const engine::Vector3& world) {
  const engine::Vector3 p = camera.WorldToScreenPoint(world);
  return {p.x, p.y};
}

struct Held {
  const engine::Camera* camera = nullptr;
  engine::Vector3 centre{0};  // the floor point the pointer circles around
};

// The game, started once per process and left in play with the handle held.
Held StartHolding() {
  engine::Log::SetEcho(false);
  char folder[] = "/tmp/tiptoe-bench-XXXXXX";
  if (!mkdtemp(folder) || !engine::UserData::SetOverride(folder)) throw std::runtime_error("no data folder");
  engine::RenderSystemOptions render;
  render.headless = true;
  engine::InstallRenderSystem(render);
  engine::Application::SetHeadless(true);
  tiptoe::InstallPlayServices(true);
  if (!ApplyBuildStore()) throw std::runtime_error("unknown store");
  GameContent::Check();
  engine::Time::SetFixedDeltaTime(engine::ProjectSettings::Get().fixedTimestep);
  ZkFirstScene::Initialize();
  for (int i = 0; i < 3; ++i)
    Frame();
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) throw std::runtime_error("the game scene has no camera");

  SettingMgr::Instance().Data->Level = kLevel;
  GameMgr& game = GameMgr::Instance();
  game.ChangeGameState(GameState::Start);
  for (int i = 0; i < kSettleFrames; ++i)
    Frame();
  game.ChangeGameState(GameState::Gaming);
  Frame();

  engine::GameObject* level = game.LevelPrefab.get();
  engine::Transform* handle = level ? TransformHelper::FindChildByName(level->transform(), kHandle) : nullptr;
  if (!handle) throw std::runtime_error(std::string("level 2 has no ") + kHandle);
  const engine::Vector3 at = handle->position();
  const engine::Vector2 press = ScreenOf(*camera, at);
  engine::Input::InjectPointer(0, engine::PointerAction::Down, press.x, press.y);
  Frame();
  if (game.dragObj.get() != handle->gameObject().GetComponent<Drag>())
    throw std::runtime_error("the press did not take the handle");
  return {camera, {at.x, 0, at.z}};
}

void BM_HeldDragFrame(benchmark::State& state) {
  static Held held;
  try {
    if (!held.camera) held = StartHolding();
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(frame++ % kPeriod) / kPeriod;
    const engine::Vector2 to =
        ScreenOf(*held.camera, held.centre + kRadius * engine::Vector3(std::cos(a) - 1, 0, std::sin(a)));
    engine::Input::InjectPointer(0, engine::PointerAction::Move, to.x, to.y);
    Frame();
  }
  if (!GameMgr::Instance().dragObj) state.SkipWithError("the handle was let go");
}
BENCHMARK(BM_HeldDragFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
