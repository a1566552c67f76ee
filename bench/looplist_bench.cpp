// The level list's recycling grid with 10,000 entries (vertical, 4 a row, cells 134 × 147, 10 apart, a
// 600 × 942 view): one rendering pass with nothing to re-bind, and a one-row scroll (the content moves one
// block, the row that left is released and the row that entered is bound). The "renderers" counter is
// the number of scene objects under the content after the run: it must stay 28.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/LevelData.h"
#include "engine/platform/Window.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "ui/CommonButton.h"
#include "ui/LevelLoopItem.h"
#include "ui/LoopList.h"

namespace {

constexpr int kEntries = 10000;

engine::RectTransform& Rt(engine::GameObject& go) {
  return static_cast<engine::RectTransform&>(go.transform());
}

// The level grid on a canvas, bound at the top of its 10,000 levels.
struct Grid {
  Grid() {
    engine::World::Reset();
    engine::UI::Reset();
    engine::Screen::SetVirtualSize(540, 960);
    engine::GameObject& canvas = engine::UI::CreateCanvas("Canvas");
    engine::GameObject& view = engine::UI::CreateElement("LevelView", canvas.transform());
    Rt(view).set_sizeDelta({600, 942});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    engine::GameObject& viewport = engine::UI::CreateElement("Viewport", view.transform());
    Rt(viewport).set_anchorMin({0, 0});
    Rt(viewport).set_anchorMax({1, 1});
    Rt(viewport).set_sizeDelta({0, 0});
    content = &Rt(engine::UI::CreateElement("Content", viewport.transform()));
    scroll.content = content;
    scroll.viewport = &Rt(viewport);

    engine::GameObject& tile = engine::UI::CreateElement("Item", canvas.transform());
    Rt(tile).set_sizeDelta({134, 147});
    tile.AddComponent<engine::Image>();
    tile.AddComponent<CommonButton>();
    engine::UI::CreateElement("Text", tile.transform()).AddComponent<engine::Text>();
    engine::UI::CreateElement("Lock", tile.transform()).AddComponent<engine::Image>();
    tile.SetActive(false);

    for (int i = 1; i <= kEntries; ++i) {
      auto level = std::make_unique<LevelData>();
      level->Index = i;
      level->IsLock = i > 3;
      levels.emplace_back(level.get());
      owned.push_back(std::move(level));
    }
    list = std::make_unique<LoopList>(scroll, tile, LoopList::ItemOf<LevelLoopItem>());
    list->direction = Direction::vertical;
    list->cellSize = {134, 147};
    list->padding = {10, 10};
    list->count = 4;
    list->InitRendererList(nullptr, nullptr);
    list->SetDataProvider(levels, false);
    list->UpDateRender();
  }
  ~Grid() {
    list.reset();
    engine::World::Reset();
  }

  std::vector<std::unique_ptr<LevelData>> owned;
  std::vector<engine::Ref<LevelData>> levels;
  engine::RectTransform* content = nullptr;
  std::unique_ptr<LoopList> list;
};

void Report(benchmark::State& state, const Grid& grid) {
  state.counters["renderers"] = static_cast<double>(grid.content->childCount());
  state.counters["entries"] = static_cast<double>(grid.list->Num());
}

void BM_LoopListRenderPass(benchmark::State& state) {
  Grid grid;
  for (auto _ : state)
    grid.list->UpDateRender();
  Report(state, grid);
}
BENCHMARK(BM_LoopListRenderPass)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_LoopListScrollOneRow(benchmark::State& state) {
  Grid grid;
  float y = 0;
  for (auto _ : state) {
    // Down one row and back up, alternately: every pass re-binds one row of four.
    y = y == 0 ? 157.0f : 0.0f;
    grid.content->set_anchoredPosition({grid.content->anchoredPosition().x, y});
    grid.list->RefreshData({0, 0});
  }
  Report(state, grid);
}
BENCHMARK(BM_LoopListScrollOneRow)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
