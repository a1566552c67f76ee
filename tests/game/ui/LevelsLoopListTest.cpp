// The recycling list on the level list's own configuration (vertical, 4 a row, cells 134 × 147, 10 apart,
// a 600 × 942 scroll view), driven through the real frame: layout, binding, scrolling, locating, errors;
// a horizontal list; and the layout presets.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/LevelData.h"
#include "engine/reflect/Type.h"
#include "engine/time/Tween.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiTestSupport.h"
#include "ui/LoopList.h"
#include "ui/RectTransformExtension.h"

namespace {

using engine::RectTransform;
using engine::Vector2;

// Records the data index of every entry it renders.
class ProbeItem : public LoopListItem {
 public:
  using LoopListItem::LoopListItem;
  // Shared by all items, so SetUp clears it, and a test clears it again before the step it wants
  // to measure.
  static inline std::vector<int> rendered;
  void OnRenderer() override {
    // A renderer without data adds nothing, so the passes that run before data is set leave the
    // record empty.
    if (LevelData* entry = GetData<LevelData>()) rendered.push_back(entry->Index);
  }
};

// The members are public because the error cases reach them through a LoopListTest reference,
// which protected access would not allow from the classes TEST_F derives.
class LoopListTest : public uitest::UITest {
 public:
  void SetUp() override {
    UITest::SetUp();
    ProbeItem::rendered.clear();
  }

  // A scroll view of `size` with a masked viewport and a content, and a tile template 134 × 147.
  void BuildView(Vector2 size) {
    engine::GameObject& view = Element("LevelView", root(), {0, 0}, size);
    AddImage(view);
    scroll_ = &view.AddComponent<engine::ScrollRect>();
    engine::GameObject& viewport = engine::UI::CreateElement("Viewport", view.transform());
    // Anchors at opposite corners with a zero size delta make the viewport as large as the view,
    // whatever size was asked for.
    Rt(viewport).set_anchorMin({0, 0});
    Rt(viewport).set_anchorMax({1, 1});
    Rt(viewport).set_sizeDelta({0, 0});
    viewport.AddComponent<engine::RectMask2D>();
    content_ = &Rt(engine::UI::CreateElement("Content", viewport.transform()));
    scroll_->content = content_;
    scroll_->viewport = &Rt(viewport);
    // The template is kept under the root and not under the content, so the content's child count
    // is the number of renderers.
    tile_ = &Element("Tile", root(), {0, 0}, {134, 147});
    AddImage(*tile_);
  }

  LoopList& MakeList(Direction direction, int count, Vector2 cell, Vector2 padding,
                     Vector2 view = {600, 942}) {
    BuildView(view);
    list_ = std::make_unique<LoopList>(*scroll_, *tile_, LoopList::ItemOf<ProbeItem>());
    // These fields have to be set before InitRendererList, which works out the number of renderers
    // and their layout from them.
    list_->direction = direction;
    list_->count = count;
    list_->cellSize = cell;
    list_->padding = padding;
    list_->InitRendererList(nullptr, nullptr);
    Frame();  // the scroll view takes its first state as its baseline: later moves are changes
    return *list_;
  }
  LoopList& LevelList() { return MakeList(Direction::vertical, 4, {134, 147}, {10, 10}); }

  // Entries whose Index is their position in the list.
  void Data(int n) {
    // Entries made earlier are kept and new ones continue the numbering: Data(5) followed by
    // Data(60) adds 55. The list gets references, while owned_ keeps the objects alive.
    for (int i = static_cast<int>(owned_.size()); i < n; ++i) {
      auto entry = std::make_unique<LevelData>();
      entry->Index = i;
      data_.emplace_back(entry.get());
      owned_.push_back(std::move(entry));
    }
    data_.resize(static_cast<size_t>(n));
  }

  // Bound renderers: data index → renderer number (its position in creation order).
  std::map<int, int> Bound() const {
    std::map<int, int> out;
    for (size_t i = 0; i < list_->mItems.size(); ++i) {
      const LoopListItem& item = *list_->mItems[i];
      // Free renderers have no rectangle and are left out. Two renderers on the same cell would
      // show up as one entry here, which is why tests compare Shown as well.
      if (item.DRect()) out[item.DRect()->Index] = static_cast<int>(i);
    }
    return out;
  }
  // The state in which entry i sits on renderer i, from `from` up to but not including `to`:
  // Identity(0, 24) ends with 23 → 23.
  static std::map<int, int> Identity(int from, int to) {
    std::map<int, int> out;
    for (int i = from; i < to; ++i)
      out[i] = i;
    return out;
  }
  // Drops the renderer numbers, for checks after scrolling, when which renderer holds an entry no
  // longer matters.
  std::set<int> Entries() const {
    std::set<int> out;
    for (const auto& [entry, renderer] : Bound())
      out.insert(entry);
    return out;
  }
  static std::set<int> Range(int from, int to) {
    std::set<int> out;
    for (int i = from; i < to; ++i)
      out.insert(i);
    return out;
  }
  int Shown() const {
    int shown = 0;
    for (const auto& item : list_->mItems)
      shown += item->canvasGroup()->alpha() == 1.0f && item->canvasGroup()->blocksRaycasts;
    return shown;
  }
  Vector2 ContentSize() const { return engine::RectLayout::Size(*content_); }
  RectTransform& RendererOf(int entry) {
    // The entry must be bound: at() throws for one that no renderer shows.
    return *list_->mItems[static_cast<size_t>(Bound().at(entry))]->rectTransform();
  }

  engine::ScrollRect* scroll_ = nullptr;
  RectTransform* content_ = nullptr;
  engine::GameObject* tile_ = nullptr;
  std::unique_ptr<LoopList> list_;
  std::vector<std::unique_ptr<LevelData>> owned_;
  std::vector<engine::Ref<LevelData>> data_;
};

TEST_F(LoopListTest, TheLevelListMakes28RenderersAndBindsTheSixRowsInTheWindow) {
  LoopList& list = LevelList();
  // Block 157: ⌈942 / 157⌉ + 1 = 7 rows of 4.
  EXPECT_EQ(list.mRendererCount, 28);
  ASSERT_EQ(content_->childCount(), 28u);
  for (size_t i = 0; i < 28; ++i) {
    EXPECT_EQ(content_->GetChild(i)->gameObject().name(), std::to_string(i));
    EXPECT_EQ(list.mItems[i]->DRect()->Index, static_cast<int>(i)) << "each starts on its own cell, shown";
  }
  EXPECT_EQ(Shown(), 28);
  EXPECT_EQ(content_->anchorMin(), Vector2(0.5f, 1));
  EXPECT_EQ(content_->pivot(), Vector2(0, 1));
  // The content is 4 × 144 - 10 = 566 wide. With its pivot at the left and its anchor at the
  // centre, -283 centres it.
  EXPECT_EQ(content_->anchoredPosition(), Vector2(-283, 0));
  EXPECT_TRUE(scroll_->vertical);
  EXPECT_FALSE(scroll_->horizontal);

  Data(30);
  list.SetDataProvider(data_);
  EXPECT_EQ(list.Cols(), 4);
  EXPECT_EQ(list.Rows(), 8);
  EXPECT_EQ(list.Num(), 30);
  // The width leaves out the gap after the last column, but the height keeps the one after the
  // last row: 8 × 157 = 1256.
  EXPECT_EQ(ContentSize(), Vector2(566, 1256));
  // Entry 5 is in column 1 of row 1. The rectangle's y is its bottom edge, -157 - 147 = -304,
  // whereas the renderer's position checked below is its top edge, -157.
  EXPECT_EQ(list.mDRects[5].ToString(), "index:5,x:144,y:-304,w:134,h:147");
  EXPECT_EQ(Shown(), 0) << "new data frees every renderer until the next pass";
  EXPECT_TRUE(ProbeItem::rendered.empty());

  list.UpDateRender();
  EXPECT_EQ(Bound(), Identity(0, 24)) << "rows 0 to 5";
  EXPECT_EQ(ProbeItem::rendered, (std::vector<int>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                   12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}));
  EXPECT_EQ(Shown(), 24);
  EXPECT_EQ(RendererOf(5).anchoredPosition(), Vector2(144, -157));
  // Row 6 only touches the window: its top edge is the window's bottom edge.
  const engine::Rect window = list.mRectMask;
  EXPECT_EQ(window, (engine::Rect{0, -942, 600, 942}));
  // Row 6 has its bottom at -942 - 147 = -1089, so its top is at -942. Sharing an edge does not
  // count as an overlap, and the row stays unbound.
  EXPECT_EQ(list.mDRects[24].mRect.y + list.mDRects[24].mRect.height, window.y);
  EXPECT_FALSE(list.mDRects[24].Overlaps(window));
}

TEST_F(LoopListTest, ScrollingOneBlockRebindsOnlyTheRowThatEntered) {
  LoopList& list = LevelList();
  Data(30);
  list.SetDataProvider(data_);
  list.UpDateRender();
  const std::map<int, int> before = Bound();
  ProbeItem::rendered.clear();

  // One block down, the window spans -1099 to -157. Row 0 ends at -147 and drops out, row 6 comes
  // in, and row 7 just touches the lower edge.
  content_->set_anchoredPosition({content_->anchoredPosition().x, 157});  // as a drag leaves it
  EXPECT_EQ(Bound(), before) << "the list answers the scroll view's notification, at the end of the frame";
  Frame();
  EXPECT_EQ(ProbeItem::rendered, (std::vector<int>{24, 25, 26, 27})) << "only the row that entered";
  std::map<int, int> expected = before;
  for (int i = 0; i < 4; ++i) {
    expected.erase(i);
    expected[24 + i] = i;  // row 0's renderers, first free in creation order
  }
  EXPECT_EQ(Bound(), expected) << "rows 1 to 5 keep their renderers";
  EXPECT_EQ(Shown(), 24);
  EXPECT_EQ(content_->childCount(), 28u) << "nothing made or destroyed";
  // The first line in view is 157 / 157 = 1.
  EXPECT_EQ(list.Index(), 1);
  EXPECT_EQ(list.NextIndex(), 2);

  // Wherever the content is (past either end included), exactly the cells that meet the window are bound.
  for (float y = -400; y < 800; y += 13.7f) {
    content_->set_anchoredPosition({content_->anchoredPosition().x, y});
    list.UpDateRender();
    std::set<int> meeting;
    for (const DynamicRect& cell : list.mDRects) {
      if (cell.Overlaps(list.mRectMask)) meeting.insert(cell.Index);
    }
    ASSERT_EQ(Entries(), meeting) << "at y " << y;
  }
}

TEST_F(LoopListTest, FewerEntriesThanAWindowLeaveTheOtherRenderersHidden) {
  struct Case {
    int entries;
    float content_height;
    int next_line;
  };
  // Ten entries fill three lines, the last one in part: 3 × 157 = 471.
  for (const Case c : {Case{10, 471, 1}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.entries);
    // Both cases run in one test, so the scene is cleared and set up again before each builds its
    // own view.
    ResetAll();
    SetUp();
    LoopList& list = LevelList();
    Data(c.entries);
    list.SetDataProvider(data_);
    list.UpDateRender();
    EXPECT_EQ(list.mDRects.size(), static_cast<size_t>(c.entries)) << "no cells past the last entry";
    EXPECT_EQ(Bound(), Identity(0, c.entries));
    EXPECT_EQ(Shown(), c.entries);
    EXPECT_EQ(ContentSize().y, c.content_height);
    EXPECT_EQ(list.NextIndex(), c.next_line) << "no lines: no next line to wrap to";
  }
}

TEST_F(LoopListTest, ErrorsCarryTheirExactMessages) {
  struct Case {
    const char* what;
    // The lambdas capture nothing and take the fixture as an argument, so a case can use the
    // shared list or make one of its own.
    std::function<void(LoopListTest&)> run;
    std::string message;
  };
  const Case cases[] = {
      {"locate past the end", [](LoopListTest& t) { t.list_->LocateRenderItemAtIndex(30, 0); },
       "Locate Index Error 30"},
      {"locate before the start", [](LoopListTest& t) { t.list_->LocateRenderItemAtIndex(-1, 0); },
       "Locate Index Error -1"},
      {"locate an absent entry", [](LoopListTest& t) { t.list_->LocateRenderItemAtTarget(t.tile_, 0); },
       "Locate Index Error -1"},
      {"refresh without data",
       [](LoopListTest& t) {
         // A list of its own is needed here, because the shared one already has its data.
         LoopList fresh(*t.scroll_, *t.tile_, LoopList::ItemOf<ProbeItem>());
         fresh.RefreshDataProvider();
       },
       "dataProviders 为空！请先使用SetDataProvider "},
      {"an item class that makes nothing",
       [](LoopListTest& t) {
         LoopList bad(*t.scroll_, *t.tile_,
                      [](engine::GameObject&) { return std::unique_ptr<LoopListItem>(); });
         bad.cellSize = {134, 147};
         bad.InitRendererList(nullptr, nullptr);
       },
       "Render must extend DynamicInfinityItem"},
      {"a count of 0 (refused rather than dividing by zero)",
       [](LoopListTest& t) {
         LoopList flat(*t.scroll_, *t.tile_, LoopList::ItemOf<ProbeItem>());
         flat.cellSize = {134, 147};
         flat.count = 0;
         flat.InitRendererList(nullptr, nullptr);
       },
       "LoopList: count must be at least 1 and the cell and block sizes positive"},
  };
  LevelList();
  Data(30);
  list_->SetDataProvider(data_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.run(*this);
      // Without this a case that throws nothing would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
  // The refused locate calls must fail before they start moving the content.
  EXPECT_EQ(engine::Tween::activeCount(), 0u);
}

TEST_F(LoopListTest, LocatingTweensTheContentToTheEntrysLineInHalfASecond) {
  LoopList& list = LevelList();
  Data(30);
  list.SetDataProvider(data_);
  // 1256 - 942 = 314, exactly the top of row 2. The last row holds two entries, so 8 to 29 are in
  // view.
  content_->set_anchoredPosition({content_->anchoredPosition().x, 314});  // the end of the list
  Frame();
  ASSERT_EQ(Entries(), Range(8, 30)) << "rows 2 to 7";

  // Line of min(index, 30 − 28 + 2) / 4; the delay is not applied.
  struct Case {
    int index;
    float y;
  };
  for (const Case c : {Case{5, 157}, Case{29, 157}, Case{0, 0}}) {
    SCOPED_TRACE(c.index);
    const float from = content_->anchoredPosition().y;
    list.LocateRenderItemAtIndex(c.index, 3.0f);
    // 15 frames are a quarter of a second, and the 16 below take the total just past the half
    // second. Movement by now also shows that the delay of 3 was not waited for.
    Frame(15);
    const float mid = content_->anchoredPosition().y;
    // The second case starts where the first one ended, so there is no movement to check.
    if (from != c.y) {
      EXPECT_GT(std::abs(mid - from), 0.0f) << "moving at once";
      EXPECT_GT(std::abs(mid - c.y), 1.0f) << "not there before 0.5 s";
    }
    Frame(16);
    EXPECT_EQ(content_->anchoredPosition().y, c.y);
    EXPECT_EQ(content_->anchoredPosition().x, -283.0f);
  }
  EXPECT_EQ(Entries(), Range(0, 24)) << "rendering passes followed the tween";
}

TEST_F(LoopListTest, InitRendererListRunsOnce) {
  LoopList& list = LevelList();
  // Kept to compare identities: the counts alone would not notice if the renderers had been
  // replaced by as many new ones.
  const LoopListItem* first = list.mItems.front().get();
  list.InitRendererList(nullptr, nullptr);
  EXPECT_EQ(content_->childCount(), 28u);
  EXPECT_EQ(list.mItems.size(), 28u);
  EXPECT_EQ(list.mItems.front().get(), first);
}

TEST_F(LoopListTest, AHorizontalListFillsColumnsTopToBottom) {
  // In a horizontal list the count is the number of rows, so entry 1 lies below entry 0 and entry
  // 2 starts the next column.
  LoopList& list = MakeList(Direction::horizontal, 2, {100, 100}, {10, 10}, {600, 300});
  EXPECT_EQ(list.mRendererCount, 14) << "2 × (⌈600 / 110⌉ + 1)";
  Data(5);
  list.SetDataProvider(data_);
  list.UpDateRender();
  EXPECT_EQ(list.Rows(), 2);
  // Five entries in columns of two need three columns, the last one half full.
  EXPECT_EQ(list.Cols(), 3);
  EXPECT_EQ(list.mDRects[0].mRect, (engine::Rect{0, -100, 100, 100}));
  EXPECT_EQ(list.mDRects[1].mRect, (engine::Rect{0, -210, 100, 100}));
  EXPECT_EQ(list.mDRects[2].mRect, (engine::Rect{110, -100, 100, 100}));
  EXPECT_EQ(RendererOf(1).anchoredPosition(), Vector2(0, -110));
  EXPECT_EQ(RendererOf(2).anchoredPosition(), Vector2(110, 0));
  EXPECT_EQ(content_->anchorMin(), Vector2(0, 0.5f));
  // Half of the height, 2 × 110 - 10 = 210, which centres the content vertically.
  EXPECT_EQ(content_->anchoredPosition(), Vector2(0, 105));
  EXPECT_EQ(ContentSize(), Vector2(330, 210));
  EXPECT_TRUE(scroll_->horizontal);
  EXPECT_FALSE(scroll_->vertical);

  Data(60);
  list.SetDataProvider(data_);
  // 60 entries make 30 columns, 3300 wide. The loop starts before the first column and runs past
  // the last.
  for (float x = 300; x > -3500; x -= 17.3f) {
    content_->set_anchoredPosition({x, content_->anchoredPosition().y});
    list.UpDateRender();
    std::set<int> meeting;
    for (const DynamicRect& cell : list.mDRects) {
      if (cell.Overlaps(list.mRectMask)) meeting.insert(cell.Index);
    }
    ASSERT_EQ(Entries(), meeting) << "at x " << x;
    // Keeps the comparison above from passing on two empty sets. The last column ends at 3290, so
    // the window may be empty only beyond that, close to the end of the loop.
    ASSERT_FALSE(meeting.empty() && x > -3200) << "at x " << x;
  }
}

TEST_F(LoopListTest, PresetsSetAnchorsAndPivotsAndWorldRectsOverlapStrictly) {
  RectTransform& rt = Rt(Element("Badge", root(), {0, 0}, {100, 50}));
  struct Case {
    AnchorPresets preset;
    Vector2 min, max;
  };
  const Case cases[] = {
      {AnchorPresets::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}},
      {AnchorPresets::BottomStretch, {0, 0}, {1, 0}},
      {AnchorPresets::VertStretchRight, {1, 0}, {1, 1}},
      {static_cast<AnchorPresets>(42), {1, 0}, {1, 1}},  // outside the table: anchors stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.preset));
    RectTransformExtension::SetAnchor(rt, c.preset, 5, 7);
    EXPECT_EQ(rt.anchorMin(), c.min);
    EXPECT_EQ(rt.anchorMax(), c.max);
    EXPECT_EQ(rt.anchoredPosition(), Vector2(5, 7));
  }
  RectTransformExtension::SetPivot(rt, PivotPresets::BottomRight);
  EXPECT_EQ(rt.pivot(), Vector2(1, 0));
  RectTransformExtension::SetPivot(rt, static_cast<PivotPresets>(9));
  // A pivot preset outside the table leaves the earlier pivot in place.
  EXPECT_EQ(rt.pivot(), Vector2(1, 0));
  const engine::TypeInfo* presets = engine::Registry::Find("AnchorPresets");
  ASSERT_NE(presets, nullptr);
  // The enumerators are found by name and give their number, so a change in their order shows up
  // here.
  EXPECT_EQ(presets->FindStaticField("BottomStretch")->get(nullptr), 9);
  EXPECT_EQ(engine::Registry::Find("Direction")->FindStaticField("horizontalRight")->get(nullptr), 2);

  // World rectangles in screen pixels (the canvas scale is 0.75): the pivot's share of the size lies
  // left of and below its position.
  RectTransform& a = Rt(Element("A", root(), {0, 0}, {100, 40}));
  RectTransform& b = Rt(Element("B", root(), {100, 0}, {100, 40}));  // touches A's right edge
  // The centre of the 540 × 960 screen is (270, 480), and 100 × 40 units at 0.75 are 75 × 30
  // pixels, half of them on each side.
  EXPECT_EQ(RectTransformExtension::WorldRect(a), (engine::Rect{270 - 37.5f, 480 - 15, 75, 30}));
  // A ends at 50 units and B starts at 100 - 50 = 50. A shared edge is not an overlap, while one
  // unit less, as set below, is.
  EXPECT_FALSE(RectTransformExtension::Overlaps(a, b));
  b.set_anchoredPosition({99, b.anchoredPosition().y});
  EXPECT_TRUE(RectTransformExtension::Overlaps(a, b));
  b.set_localScale({-1, 1, 1});  // a negative width: only the normalised test sees the overlap
  // Once normalised, B covers 0 to 100 units and A covers -50 to 50, so they share half their
  // width.
  b.set_anchoredPosition({50, b.anchoredPosition().y});
  EXPECT_FALSE(RectTransformExtension::Overlaps(a, b, false));
  EXPECT_TRUE(RectTransformExtension::Overlaps(a, b, true));
}

}  // namespace
