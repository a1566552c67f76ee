/*
 * Hooks the UI toolkit into the frame and offers helpers to lay out, draw and create elements.
 * Install registers two loop hooks and a screen pass and keeps their ids in one static record,
 * which Uninstall uses to remove them. Layout and drawing both walk the root canvases.
 */
#include "engine/ui/UI.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace detail {

// Defined here so that the UIEvent template in the header needs no logging include.
void ReportListenerFailure(const char* what) {
  Debug::LogException(std::string("UI event listener: ") + what);
}

}  // namespace detail

namespace {

struct UiInstallation {
  bool installed = false;
  int events_hook = 0;
  int scroll_hook = 0;
  int pass = 0;
};

UiInstallation& GetUiInstallation() {
  static UiInstallation s;
  return s;
}

}  // namespace

void UI::Install() {
  UiInstallation& s = GetUiInstallation();
  if (s.installed) return;
  s.installed = true;
  s.events_hook = Loop::AddHook(Loop::Stage::Events, &EventSystem::Update);
  s.scroll_hook = Loop::AddHook(Loop::Stage::AfterLateUpdate, &ScrollRect::DispatchChanges);
  s.pass = Graphics::AddScreenPass(&UI::Draw);
}

void UI::Uninstall() {
  UiInstallation& s = GetUiInstallation();
  if (!s.installed) return;
  Loop::RemoveHook(s.events_hook);
  Loop::RemoveHook(s.scroll_hook);
  Graphics::RemoveScreenPass(s.pass);
  // Clears the flag and the ids together, so Install can register everything again.
  s = UiInstallation{};
}

bool UI::installed() {
  return GetUiInstallation().installed;
}

void UI::SyncLayout() {
  for (Canvas* canvas : Canvas::RootCanvases()) {
    if (RectTransform* rt = canvas->rectTransform()) RectLayout::SyncTree(*rt);
  }
}

void UI::Draw(ScreenDraw& draw) {
  for (Canvas* canvas : Canvas::RootCanvases())
    canvas->Draw(draw);
}

std::optional<Vector2> UI::ScreenPosition(GameObject& object) {
  auto* rt = dynamic_cast<RectTransform*>(&object.transform());
  if (!rt) return std::nullopt;
  return RectLayout::ScreenCenter(*rt);
}

GameObject& UI::CreateCanvas(std::string name, Scene* scene) {
  // The canvas gets its components and layer before Spawn puts it into the world.
  auto root = std::make_unique<GameObject>(std::move(name), true);
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>();
  root->set_layer(5);  // "UI"
  GameObject& canvas = World::Get().Spawn(std::move(root), scene);
  // Lays out the new canvas at once, so its rectangle can be used before the next SyncLayout.
  if (auto* rt = dynamic_cast<RectTransform*>(&canvas.transform())) RectLayout::Sync(*rt);
  return canvas;
}

GameObject& UI::CreateElement(std::string name, Transform& parent) {
  auto element = std::make_unique<GameObject>(std::move(name), true);
  // The element takes its parent's layer as it is now; a later change on the parent is not
  // followed here.
  element->set_layer(parent.gameObject().layer());
  return World::Get().Spawn(std::move(element), nullptr, &parent);
}

// Leaves the hooks and the screen pass installed.
void UI::Reset() {
  EventSystem::Reset();
  RectLayout::Reset();
}

}  // namespace engine
