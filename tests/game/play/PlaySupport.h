// Test support for play: the real game scene from the assets folder (its main camera included), started
// as the game starts it, with the physics and the 3D pointer events installed as the application installs
// them. Levels are entered through the state machine; pointers are injected and frames run through the
// loop.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameMgr.h"
#include "engine/base/Math.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/scene/GameObject.h"
#include "game/sdk/AdsTestSupport.h"

class Drag;
class PropBase;

namespace play_test {

class PlayTest : public ads_test::AdsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The launch scene's work, then the game scene and its first frames (the title shows).
  void StartGame();
  // Makes `level` current, loads it (Start) and, when `play`, starts play (Gaming).
  void EnterLevel(int level, bool play = true);

  static void Frame(int count = 1);
  static void Seconds(double seconds);

  static GameMgr& game() { return GameMgr::Instance(); }
  static engine::GameObject& level();
  // The level's object of that name (a direct or deeper descendant); fails the test when absent.
  static engine::GameObject& Find(const std::string& name);
  static Drag& Handle(const std::string& part);
  static float Meter();

  // The screen point of a world point, through the main camera.
  static engine::Vector2 Screen(const engine::Vector3& world);
  // Mouse events at screen points; each is read at the next frame's input step.
  static void Press(const engine::Vector2& screen);
  static void MoveTo(const engine::Vector2& screen);
  static void Lift(const engine::Vector2& screen);
  // Presses at `from` (a world point), moves along the floor to `to` in `frames` equal steps, releases.
  static void DragAlong(const engine::Vector3& from, const engine::Vector3& to, int frames);

  std::vector<std::string> Complaints() const;

  engine::platform_test::TempFolder folder_;
};

}  // namespace play_test
