// Test support for the UI toolkit: a fixture with a clean world, input, clock and event system, frames
// run through the real loop (input at step 2, events at step 5, scroll notifications at step 8), a
// 540×960 screen with one canvas, helpers that build elements, and a component that records every UI
// event it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/reflect/Declare.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UI.h"

namespace uitest {

using engine::GameObject;
using engine::Vector2;

// Records "<object>.<Event>" for every pointer and 3D pointer event into one shared log; clicks as
// "<object>.Click<count>".
class Recorder : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IWorldPointerHandler {
  TIPTOE_CLASS(Recorder)
 public:
  static inline std::vector<std::string> log;

  void OnPointerEnter(engine::PointerEventData&) override { Add("Enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Add("Exit"); }
  void OnPointerDown(engine::PointerEventData&) override { Add("Down"); }
  void OnPointerUp(engine::PointerEventData&) override { Add("Up"); }
  void OnPointerClick(engine::PointerEventData& e) override { Add("Click" + std::to_string(e.clickCount)); }
  void OnWorldPointerDown(const engine::WorldPointerEvent& e) override { AddWorld("WorldDown", e); }
  void OnWorldPointerHold(const engine::WorldPointerEvent& e) override { AddWorld("WorldHold", e); }
  void OnWorldPointerUp(const engine::WorldPointerEvent& e) override {
    AddWorld(e.releasedOverTarget ? "WorldUpOver" : "WorldUp", e);
  }

 private:
  void Add(const std::string& what) { log.push_back(gameObject().name() + "." + what); }
  void AddWorld(const std::string& what, const engine::WorldPointerEvent& e) {
    log.push_back(gameObject().name() + "." + what + (e.pointerId ? "#" + std::to_string(e.pointerId) : ""));
  }
};

// Records drags into the same log.
class DragRecorder : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
  TIPTOE_CLASS(DragRecorder)
 public:
  void OnBeginDrag(engine::PointerEventData&) override { Add("BeginDrag"); }
  void OnDrag(engine::PointerEventData&) override { Add("Drag"); }
  void OnEndDrag(engine::PointerEventData&) override { Add("EndDrag"); }

 private:
  void Add(const std::string& what) { Recorder::log.push_back(gameObject().name() + "." + what); }
};

// Members are public: test tables run lambdas that reach into the fixture.
class UITest : public ::testing::Test {
 public:
  void SetUp() override {
    ResetAll();
    engine::Screen::SetVirtualSize(540, 960);
    input_hook_ = engine::Loop::AddHook(engine::Loop::Stage::Input, &engine::Input::Update);
    engine::UI::Install();
    canvas_ = &engine::UI::CreateCanvas("Canvas");
  }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    engine::UI::Uninstall();
    engine::Loop::RemoveAllHooks();
    engine::World::Reset();
    engine::Input::Reset();
    engine::Time::Reset();
    engine::UI::Reset();
    engine::Screen::SetVirtualSize(540, 960);
    Recorder::log.clear();
  }

  static void Frame(int count = 1) {
    for (int i = 0; i < count; ++i)
      engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
  }
  static void Down(float x, float y, int id = 0) {
    engine::Input::InjectPointer(id, engine::PointerAction::Down, x, y);
    Frame();
  }
  static void Move(float x, float y, int id = 0) {
    engine::Input::InjectPointer(id, engine::PointerAction::Move, x, y);
    Frame();
  }
  static void Up(float x, float y, int id = 0) {
    engine::Input::InjectPointer(id, engine::PointerAction::Up, x, y);
    Frame();
  }
  static void Tap(float x, float y, int id = 0) {
    Down(x, y, id);
    Up(x, y, id);
  }

  engine::Transform& root() { return canvas_->transform(); }

  // A point-anchored element: `center` and `size` in canvas units from the parent's centre.
  static GameObject& Element(const std::string& name, engine::Transform& parent, Vector2 center,
                             Vector2 size) {
    GameObject& go = engine::UI::CreateElement(name, parent);
    auto& rt = static_cast<engine::RectTransform&>(go.transform());
    rt.set_anchoredPosition(center);
    rt.set_sizeDelta(size);
    return go;
  }
  static engine::RectTransform& Rt(GameObject& go) {
    return static_cast<engine::RectTransform&>(go.transform());
  }
  static engine::Image& AddImage(GameObject& go) { return go.AddComponent<engine::Image>(); }
  // Centre of an element on the screen.
  static Vector2 At(GameObject& go) { return engine::RectLayout::ScreenCenter(Rt(go)); }

  static std::vector<std::string> TakeLog() {
    std::vector<std::string> out;
    out.swap(Recorder::log);
    return out;
  }

  GameObject* canvas_ = nullptr;
  int input_hook_ = 0;
};

using Lines = std::vector<std::string>;

}  // namespace uitest
