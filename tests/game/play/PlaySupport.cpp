/*
 * Puts the engine's shared state into a known condition around each play test and supplies the
 * helpers that start the game, advance it and drive a pointer. SetUp clears what an earlier test
 * may have left before it installs physics, UI and input again, and TearDown takes them away
 * before the base fixture's own teardown. A test calls StartGame, then EnterLevel, and only then
 * the helpers that look inside the level. Injected pointer events wait until Frame runs the loop,
 * which advances in fixed steps.
 */
#include "game/play/PlaySupport.h"

#include "common/TransformHelper.h"
#include "core/SettingMgr.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/Transform.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"
#include "engine/time/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "play/Drag.h"
#include "sdk/ViRaziBehaviour.h"
#include "ui/UIMgr.h"

namespace play_test {

void PlayTest::SetUp() {
  AdsTest::SetUp();
  // Hooks are cleared before the installs below; done after them, this would take away the fresh
  // hooks too.
  engine::Loop::RemoveAllHooks();
  engine::Input::Reset();
  engine::UI::Reset();
  engine::Timers::CancelAll();
  engine::Tween::KillAll();
  engine::Routines::StopAll();
  engine::ProjectSettings::Set(nullptr);
  engine::Screen::SetVirtualSize(540, 960);
  engine::PlayerPrefs::Close();
  // A failed open ends SetUp here with a fatal failure, so GoogleTest skips the test body but
  // still runs TearDown.
  ASSERT_TRUE(engine::PlayerPrefs::Open(folder_.path()));
  GameMgr::developerFlag = false;
  // Both install once; a test before this one may have left them marked installed with their hooks gone.
  engine::UI::Uninstall();
  engine::UI::Install();
  engine::Physics::Install();
  engine::Loop::AddHook(engine::Loop::Stage::Input, &engine::Input::Update);
  // Gives the collider under the pointer, or null when the ray meets nothing within 1000 units.
  // Triggers are ignored, so a trigger volume cannot catch a press meant for what lies behind it.
  engine::EventSystem::SetWorldRaycaster([](const engine::Ray& ray) -> engine::Object* {
    auto hit =
        engine::Physics::Raycast(ray.origin, ray.direction, 1000, engine::Physics::kDefaultRaycastLayers,
                                 engine::QueryTriggers::Ignore);
    return hit ? hit->collider : nullptr;
  });
}

// Timers, tweens and routines stop before the world is reset, so none is left to run against
// destroyed objects.
void PlayTest::TearDown() {
  engine::Timers::CancelAll();
  engine::Tween::KillAll();
  engine::Routines::StopAll();
  engine::World::Reset();
  engine::Physics::Uninstall();
  engine::UI::Uninstall();
  engine::Loop::RemoveAllHooks();
  engine::UI::Reset();
  engine::Input::Reset();
  engine::PlayerPrefs::Close();
  AdsTest::TearDown();
}

void PlayTest::StartGame() {
  engine::GameObject& receiver = engine::GameObject::Create("ViRazi");
  receiver.AddComponent<ViRaziBehaviour>();
  engine::World::Get().DontDestroyOnLoad(receiver);
  StartLikeTheLaunchScene();
  engine::SceneManager::LoadScene("Game");
  Frame(3);
  ASSERT_NE(engine::Camera::main(), nullptr);
}

void PlayTest::EnterLevel(int number, bool play) {
  // The number is set before Start because that state loads the current level. Entering the same
  // level again restarts it.
  SettingMgr::Instance().Data->Level = number;
  game().ChangeGameState(GameState::Start);
  Frame(30);  // the level settles on the floor before play
  if (play) {
    game().ChangeGameState(GameState::Gaming);
    Frame();
  }
}

void PlayTest::Frame(int count) {
  for (int i = 0; i < count; ++i)
    engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
}

void PlayTest::Seconds(double seconds) {
  // Adding 0.5 rounds to the nearest frame: a quotient of 29.9999 gives 30, where the cast alone
  // would give 29.
  Frame(static_cast<int>(seconds / engine::Time::kFixedFrameDelta + 0.5));
}

engine::GameObject& PlayTest::level() {
  engine::GameObject* root = game().LevelPrefab.get();
  if (!root) throw std::logic_error("no level is loaded");
  return *root;
}

engine::GameObject& PlayTest::Find(const std::string& name) {
  engine::Transform* found = TransformHelper::FindChildByName(level().transform(), name);
  if (!found) throw std::logic_error("the level has no " + name);
  return found->gameObject();
}

Drag& PlayTest::Handle(const std::string& part) {
  Drag* drag = Find("Handle" + part).GetComponent<Drag>();
  if (!drag) throw std::logic_error("Handle" + part + " has no Drag");
  return *drag;
}

float PlayTest::Meter() {
  return UIMgr::Instance().GamePanel->m_Slider->value();
}

engine::Vector2 PlayTest::Screen(const engine::Vector3& world) {
  const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
  return {p.x, p.y};
}

void PlayTest::Press(const engine::Vector2& s) {
  engine::Input::InjectPointer(0, engine::PointerAction::Down, s.x, s.y);
}
void PlayTest::MoveTo(const engine::Vector2& s) {
  engine::Input::InjectPointer(0, engine::PointerAction::Move, s.x, s.y);
}
void PlayTest::Lift(const engine::Vector2& s) {
  engine::Input::InjectPointer(0, engine::PointerAction::Up, s.x, s.y);
}

void PlayTest::DragAlong(const engine::Vector3& from, const engine::Vector3& to, int frames) {
  Press(Screen(from));
  Frame();
  for (int i = 1; i <= frames; ++i) {
    // Each point is computed from both ends, so no rounding error builds up: 4 frames give 1/4,
    // 1/2, 3/4 and exactly `to`. With 0 frames the loop, and its division, is skipped.
    MoveTo(Screen(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames))));
    Frame();
  }
  Lift(Screen(to));
  Frame();
}

// The lines come grouped by kind, errors first, and not in the order they were logged.
std::vector<std::string> PlayTest::Complaints() const {
  std::vector<std::string> out = Errors();
  for (auto kind : {engine::LogType::Warning, engine::LogType::Exception}) {
    for (const std::string& line : Lines(kind))
      out.push_back(line);
  }
  return out;
}

}  // namespace play_test
