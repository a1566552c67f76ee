// Helpers for the render tests: a clean world with a virtual 540×960 screen and a manual clock, and
// small scene builders.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/reflect/Type.h"
#include "engine/render/AnimationClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine::render_test {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    Screen::SetVirtualSize(540, 960);
    AnimationClock::SetManual(1.0f / 60.0f, 1.0f);
    Graphics::UseNullBackend();
  }
  void TearDown() override {
    World::Reset();
    AnimationClock::UseTime();
    Assets::SetRoot(TIPTOE_ASSETS_DIR);
    Assets::UnloadAll();
  }

  // Runs the lifecycle steps of one frame that components here use (Start, fixed step, Update).
  static void RunFrame(int fixed_steps = 1) {
    World& w = World::Get();
    w.RunStart();
    for (int i = 0; i < fixed_steps; ++i)
      w.RunFixedUpdate();
    w.RunUpdate();
    w.RunLateUpdate();
    w.EndOfFrame();
  }
};

inline Camera& MakeCamera(const Vector3& position, const Vector3& look_at, bool main = true) {
  GameObject& go = GameObject::Create(main ? "Main Camera" : "Camera");
  if (main) go.set_tag("MainCamera");
  go.transform().set_position(position);
  go.transform().LookAt(look_at);
  return go.AddComponent<Camera>();
}

inline MeshRenderer& MakeShape(const std::string& name, PrimitiveType type, const Vector3& position,
                               const Color& color = {1, 1, 1, 1}) {
  GameObject& go = GameObject::Create(name);
  go.transform().set_position(position);
  auto& r = go.AddComponent<MeshRenderer>();
  r.SetPrimitive(type);
  r.material().color = color;
  return r;
}

}  // namespace engine::render_test
