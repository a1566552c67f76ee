// The UI's cost per frame on a screen the size of the game's busiest: 10 panels of 30 buttons with
// labels' worth of images (600 graphics) under one canvas — the event step (layout, a held pointer's
// hit test and events) and the drawing of every canvas into a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Frame.h"
#include "engine/render/ScreenDraw.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UI.h"

namespace {

// Builds the same screen for both benchmarks, resetting the shared world, UI and input state first
// so nothing from an earlier run is measured. All ten panels stretch over the whole canvas, so
// their button grids lie exactly on top of one another.
void BuildScreen() {
  engine::World::Reset();
  engine::UI::Reset();
  engine::Input::Reset();
  engine::Screen::SetVirtualSize(540, 960);
  engine::GameObject& canvas = engine::UI::CreateCanvas();
  for (int p = 0; p < 10; ++p) {
    engine::GameObject& panel = engine::UI::CreateElement("Panel" + std::to_string(p), canvas.transform());
    auto& prt = static_cast<engine::RectTransform&>(panel.transform());
    prt.set_anchorMin({0, 0});
    prt.set_anchorMax({1, 1});
    prt.set_sizeDelta({0, 0});
    for (int b = 0; b < 30; ++b) {
      engine::GameObject& button = engine::UI::CreateElement("Button" + std::to_string(b), panel.transform());
      auto& brt = static_cast<engine::RectTransform&>(button.transform());
      // Five columns by six rows around the anchor: b = 7 is column 2, row 1, which gives (0,
      // -225). The steps of 130 and 150 leave gaps of 10 and 30 between the 120-wide buttons.
      brt.set_anchoredPosition(
          {static_cast<float>((b % 5) * 130 - 260), static_cast<float>((b / 5) * 150 - 375)});
      brt.set_sizeDelta({120, 120});
      button.AddComponent<engine::Image>();
      button.AddComponent<engine::Button>();
      engine::GameObject& icon = engine::UI::CreateElement("Icon", button.transform());
      static_cast<engine::RectTransform&>(icon.transform()).set_sizeDelta({60, 60});
      // The icon is drawn but takes no part in hit tests, so the pointer reaches the button's own
      // image.
      icon.AddComponent<engine::Image>().raycastTarget = false;
    }
  }
}

void BM_EventStep(benchmark::State& state) {
  BuildScreen();
  // The press gets one full frame of its own before the timed loop, which then sees only moves of
  // a pointer already down.
  engine::Input::InjectPointer(0, engine::PointerAction::Down, 270, 480);
  engine::Time::BeginFrame(engine::Time::kFixedFrameDelta);
  engine::Input::Update();
  engine::EventSystem::Update();
  float x = 270;
  for (auto _ : state) {
    // From 270, x climbs in steps of 3 to 501, drops to 40, then repeats 40 to 502.
    x = x > 500 ? 40 : x + 3;  // a held pointer sweeping across the buttons
    engine::Input::InjectPointer(0, engine::PointerAction::Move, x, 480);
    engine::Time::BeginFrame(engine::Time::kFixedFrameDelta);
    engine::Input::Update();
    engine::EventSystem::Update();
  }
  engine::World::Reset();
  engine::UI::Reset();
  // The pointer was never released; this drops it.
  engine::Input::Reset();
}
BENCHMARK(BM_EventStep)->Unit(benchmark::kMicrosecond);

void BM_DrawCanvases(benchmark::State& state) {
  BuildScreen();
  engine::Frame frame;
  for (auto _ : state) {
    // Each pass starts from an empty frame, so the work does not grow with the iteration count.
    frame.Clear();
    engine::ScreenDraw draw(frame);
    engine::UI::Draw(draw);
    benchmark::DoNotOptimize(frame.sprite_vertices.data());
  }
  // 10 panels × 30 buttons × 2 images, the button's and its icon's; keep it in step with
  // BuildScreen.
  state.SetItemsProcessed(state.iterations() * 600);
  engine::World::Reset();
  engine::UI::Reset();
}
BENCHMARK(BM_DrawCanvases)->Unit(benchmark::kMicrosecond);

}  // namespace
