// UI: the toolkit's entry points for the application — installing it into the frame, drawing, and
// building elements in code.
//
//   engine::UI::Install();      // at start-up, once, after the render system is installed
//
// Install adds, once:
//   Stage::Events          (step 5)  EventSystem::Update: layout, UI pointer events, 3D pointer events;
//   Stage::AfterLateUpdate (step 8)  ScrollRect::DispatchChanges: position-changed notifications;
//   a screen pass                    every root canvas, in order (Canvas.h), drawn after the cameras.
// One screen pass draws all canvases (rather than one pass per canvas) so that the UI's place among the
// screen passes is fixed at installation and canvases keep their sorting order among themselves however
// they come and go; passes added later (an overlay) draw on top of the whole UI.
//
// The toolkit's other parts: Canvas, CanvasScaler, RectLayout (layout maths), CanvasGroup, Image, Text,
// RectMask2D, Selectable, Button, Toggle, Slider, ScrollRect, InputField, EventSystem (events, with
// EventHandlers.h for the handler interfaces), UIEvent (listener lists).
#pragma once

#include <optional>
#include <string>

#include "engine/base/Math.h"

namespace engine {

class GameObject;
class Scene;
class ScreenDraw;
class Transform;

class UI {
 public:
  static void Install();
  // Removes what Install added (tests, shutdown).
  static void Uninstall();
  static bool installed();

  // Lays out every root canvas (the event system does this at the start of its step).
  static void SyncLayout();
  // Draws every root canvas in order.
  static void Draw(ScreenDraw& draw);

  // A UI element's rectangle centre in screen pixels (origin bottom-left), or nothing for an object
  // without a RectTransform. What the automation driver's screen_position answers for UI elements.
  static std::optional<Vector2> ScreenPosition(GameObject& object);

  // A new root canvas of `scene` (the active scene when null) with a CanvasScaler at the reference
  // resolution.
  static GameObject& CreateCanvas(std::string name = "Canvas", Scene* scene = nullptr);
  // A new UI element (a RectTransform) as the last child of `parent`.
  static GameObject& CreateElement(std::string name, Transform& parent);

  // Forgets the event system's pointers and selection and the layout's memory (tests).
  static void Reset();
};

}  // namespace engine
