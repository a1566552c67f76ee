/*
 * Lays a data list out as a grid and shows it through a pool of renderers that move from cell to
 * cell as the view scrolls. InitRendererList builds the pool, SetDataProvider computes the cells
 * and the content size, and RenderPass matches renderers to the cells inside the window; scroll
 * notifications, UpDateRender and UpDateModel all end there. The state they share is each item's
 * DRect: it names the cell a renderer stands for, and a renderer without one is free. The layout
 * fields must be set before InitRendererList, and nothing can appear until both it and
 * SetDataProvider have run.
 */
#include "ui/LoopList.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/ReferenceCollectorData.h"  // the codec of a Ref to any engine object
#include "engine/assets/Prefab.h"
#include "engine/reflect/Class.h"
#include "engine/scene/World.h"
#include "engine/time/Tween.h"
#include "ui/RectTransformExtension.h"

TIPTOE_REFLECT(LoopList, void) {
  t.field("direction", &LoopList::direction);
  t.field("onItemSelected", &LoopList::onItemSelected);
  t.field("onItemUpdated", &LoopList::onItemUpdated);
  t.field("cellSize", &LoopList::cellSize);
  t.field("padding", &LoopList::padding);
  t.field("count", &LoopList::count);
  t.field("mRendererCount", &LoopList::mRendererCount);
  t.field("mMaskSize", &LoopList::mMaskSize);
  t.readonly("mRectMask", [](const LoopList& l) {
    return engine::Vector4(l.mRectMask.x, l.mRectMask.y, l.mRectMask.width, l.mRectMask.height);
  });
  t.field("mScrollRect", &LoopList::mScrollRect);
  t.field("mContentRT", &LoopList::mContentRT);
  t.field("mItems", &LoopList::mItems);
  t.field("mDRects", &LoopList::mDRects);
  t.readonly("mDataProviders", [](const LoopList& l) { return static_cast<bool>(l.GetDataProvider()); });
  t.field("mHasInited", &LoopList::mHasInited);
  t.readonly("Num", &LoopList::Num);
  t.readonly("Cols", &LoopList::Cols);
  t.readonly("Rows", &LoopList::Rows);
  t.readonly("Index", &LoopList::Index);
  t.method("InitRendererList", [](LoopList& l) { l.InitRendererList(nullptr, nullptr); });
  t.method("RefreshDataProvider", &LoopList::RefreshDataProvider);
  t.method("UpDateRender", &LoopList::UpDateRender);
  t.method("RefreshData", &LoopList::RefreshData);
  t.method("LocateRenderItemAtIndex", &LoopList::LocateRenderItemAtIndex);
  t.method("LocateRenderItemAtTarget", [](LoopList& l, engine::Ref<engine::Object> target, float delay) {
    l.LocateRenderItemAtTarget(target.get(), delay);
  });
  t.method("NextIndex", &LoopList::NextIndex);
  t.method("SetScroll", &LoopList::SetScroll);
  t.method("SetActive", &LoopList::SetActive);
  t.method("UpDateSingleData", &LoopList::UpDateSingleData);
  t.method("UpDateModel", [](LoopList& l, engine::Ref<engine::Object> obj) { l.UpDateModel(obj.get()); });
  t.method("DeleteAllData", &LoopList::DeleteAllData);
  t.method("OnClose", &LoopList::OnClose);
  t.method("Destroy", &LoopList::Destroy);
  t.method("_GetBlockSizeX", &LoopList::GetBlockSizeX);
  t.method("_GetBlockSizeY", &LoopList::GetBlockSizeY);
}

namespace {

// Nothing reads this constant; it exists so that its initialiser registers the names at program
// start.
[[maybe_unused]] const engine::TypeInfo& kDirectionType = RectTransformExtension::RegisterNames(
    "Direction", {{"vertical", 0}, {"horizontal", 1}, {"horizontalRight", 2}});

// ⌈num / per⌉ in floating point, as the layout counts lines.
int LinesFor(int num, int per) {
  // 10 entries at 4 per line give 2.5, rounded up to 3 lines; integer division would lose the
  // partly filled last line.
  return static_cast<int>(std::ceil(static_cast<float>(num) / static_cast<float>(per)));
}

}  // namespace

LoopList::LoopList(engine::ScrollRect& sr, engine::GameObject& child, ItemFactory type, bool isScale)
    : mScrollRect(&sr),
      mContentRT(sr.content),
      scrollObject_(&sr.gameObject()),
      childObject(&child),
      scrollNode_(dynamic_cast<engine::RectTransform*>(&sr.transform())),
      itemType(std::move(type)),
      mIsScale(isScale) {
  // Thrown before the subscription below, because the destructor, which unsubscribes, does not run
  // for a constructor that throws.
  if (!mContentRT)
    throw std::invalid_argument("LoopList: the scroll view " + sr.gameObject().name() + " has no content");
  // The callback holds a Ref instead of a bare this, so a notification that arrives after the list
  // is gone finds null and does nothing.
  listener_ = sr.onValueChanged.AddListener([self = engine::Ref<LoopList>(this)](engine::Vector2 position) {
    if (LoopList* list = self.get()) list->RefreshData(position);
  });
  subscribed_ = &sr;
}

LoopList::~LoopList() {
  if (engine::ScrollRect* sr = subscribed_.get()) sr->onValueChanged.RemoveListener(listener_);
}

// The tests are written as !(x > 0) so that NaN is refused as well. Negative padding is allowed
// while the block stays positive: a cell of 134 with padding -10 gives 124.
void LoopList::RequireLayout() const {
  // Unchecked, a zero count divides by zero and a zero block makes the renderer count infinite.
  if (count < 1 || !(cellSize.x > 0) || !(cellSize.y > 0) || !(GetBlockSizeX() > 0) ||
      !(GetBlockSizeY() > 0)) {
    throw std::invalid_argument("LoopList: count must be at least 1 and the cell and block sizes positive");
  }
}

// With count 4, entry 6 lands in row 1, column 2 of a vertical list, and in column 1, row 2 for
// both horizontal directions.
void LoopList::CellOf(int index, int& column, int& row) const {
  if (direction == Direction::vertical) {
    row = index / count;
    column = index % count;
  } else {
    column = index / count;
    row = index % count;
  }
}

void LoopList::InitRendererList(LoopListItem::OnSelect onSelect, LoopListItem::OnUpdateData onUpdate) {
  if (mHasInited) return;
  RequireLayout();
  onItemSelected = std::move(onSelect);
  onItemUpdated = std::move(onUpdate);
  mMaskSize = scrollNode_ ? engine::RectLayout::Size(*scrollNode_) : engine::Vector2(0, 0);
  const bool vertical = direction == Direction::vertical;
  const float extent = vertical ? mMaskSize.y : mMaskSize.x;
  const float block = vertical ? GetBlockSizeY() : GetBlockSizeX();
  mRendererCount = count * (static_cast<int>(std::ceil(extent / block)) + 1);

  // Temporary cells for the pool itself: AddItem reads mDRects[i], so they must exist before the
  // loop. SetDataProvider later replaces them with the cells of the data.
  UpdateDynmicRects(mRendererCount);
  mItems.clear();
  for (int i = 0; i < mRendererCount; ++i) {
    engine::GameObject& child = NewChild();
    AddItem(child, i);
    CalcChildPosV(*mItems.back(), i, false);
  }
  // Anchors and pivot come first, because SetListRenderSize reads them to work out the size delta
  // and the window.
  InitListRenderSize();
  SetListRenderSize(mRendererCount, true);
  // Set last, so that if a renderer cannot be made, scroll notifications stay ignored and a later
  // call is not turned away by the check at the top.
  mHasInited = true;
}

engine::GameObject& LoopList::NewChild() {
  engine::GameObject* original = childObject.get();
  if (!original) throw std::invalid_argument("LoopList: the renderer template is gone");
  // Made straight under the content: where it is placed before the placement that follows is of no
  // consequence, and it never exists as a stray root of the scene.
  engine::GameObject& child = engine::Instantiate(*original, mContentRT.get());
  // Anchoring to the content's top-left corner makes anchored positions count from there, which
  // the CalcChildPos methods rely on.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(&child.transform())) {
    RectTransformExtension::SetAnchor(*rt, AnchorPresets::TopLeft);
    RectTransformExtension::SetPivot(
        *rt, direction == Direction::horizontalRight ? PivotPresets::BottomRight : PivotPresets::TopLeft);
  }
  child.transform().set_localRotation(original->transform().localRotation());
  // With mIsScale a renderer starts at zero scale, and this class never scales it back up; that is
  // up to the item class.
  child.transform().set_localScale(mIsScale ? engine::Vector3(0, 0, 0) : original->transform().localScale());
  if (engine::GameObject* scroll = scrollObject_.get()) child.set_layer(scroll->layer());
  return child;
}

void LoopList::AddItem(engine::GameObject& child, int i) {
  // An empty factory is treated like one that returned nothing, so both end in the same error.
  std::unique_ptr<LoopListItem> item = itemType ? itemType(child) : nullptr;
  if (!item) {
    engine::World::Destroy(&child);  // no stray renderer without an item
    throw std::runtime_error("Render must extend DynamicInfinityItem");
  }
  LoopListItem& added = *mItems.emplace_back(std::move(item));
  added.SetDRect(mDRects[static_cast<size_t>(i)]);
  added.OnSelectHandler = onItemSelected;
  added.OnUpdateDataHandler = onItemUpdated;
  child.set_name(std::to_string(i));
  added.set_name(child.name());
}

void LoopList::CalcChildPosV(LoopListItem& item, int index, bool refresh) {
  engine::RectTransform* rt = item.rectTransform();
  if (!rt) return;
  rt->set_anchoredPosition({0, 0});
  const engine::Vector3 local = rt->localPosition();
  rt->set_localPosition({local.x, local.y, 0});
  // Only entries added since the last pass with data are shrunk. If that pass saw 10 entries and
  // there are now 12, cells 10 and 11 go to zero scale while 0 to 9 keep theirs.
  if (mIsScale && refresh && index >= mPreNum) rt->set_localScale({0, 0, 0});
  int column = 0, row = 0;
  CellOf(index, column, row);
  // With blocks of 144 by 157 and count 4, entry 6 (column 2, row 1) goes to (288, -157); y is
  // negated because rows run downwards while y points up.
  rt->set_anchoredPosition(
      {GetBlockSizeX() * static_cast<float>(column), -GetBlockSizeY() * static_cast<float>(row)});
}

// Same placement as the vertical form but without the shrinking, so the refresh flag of a pass has
// no effect on horizontal lists.
void LoopList::CalcChildPosH(LoopListItem& item, int index) {
  engine::RectTransform* rt = item.rectTransform();
  if (!rt) return;
  rt->set_anchoredPosition({0, 0});
  const engine::Vector3 local = rt->localPosition();
  rt->set_localPosition({local.x, local.y, 0});
  int column = 0, row = 0;
  CellOf(index, column, row);
  rt->set_anchoredPosition(
      {GetBlockSizeX() * static_cast<float>(column), -GetBlockSizeY() * static_cast<float>(row)});
}

void LoopList::InitListRenderSize() {
  engine::RectTransform& content = *mContentRT;
  RectTransformExtension::SetAnchor(
      content, direction == Direction::vertical ? AnchorPresets::TopCenter : AnchorPresets::MiddleLeft);
  RectTransformExtension::SetPivot(content, PivotPresets::TopLeft);
  SetScroll(true);
}

void LoopList::UpdateDynmicRects(int n) {
  mDRects.clear();
  mDRects.reserve(static_cast<size_t>(std::max(n, 0)));
  const float bx = GetBlockSizeX(), by = GetBlockSizeY();
  for (int i = 0; i < n; ++i) {
    int column = 0, row = 0;
    CellOf(i, column, row);
    // A rectangle starts at its bottom edge, hence the extra cell height: with blocks of 144 by
    // 157 and cells 147 high, entry 6 at count 4 gets x = 288 and y = -157 - 147 = -304, and its
    // top lies at -157.
    mDRects.emplace_back(bx * static_cast<float>(column), -by * static_cast<float>(row) - cellSize.y,
                         cellSize.x, cellSize.y, i);
  }
}

void LoopList::SetListRenderSize(int num, bool isReset) {
  engine::RectTransform* content = mContentRT.get();
  if (!content) return;
  const float lines = static_cast<float>(LinesFor(num, count));
  const float across = static_cast<float>(count);
  engine::Vector2 size;
  if (direction == Direction::vertical) {
    const float width = cellSize.x * across + padding.x * (across - 1);  // no padding after the last column
    size = {width, GetBlockSizeY() * lines};
    // The content hangs from the parent's top centre by its own top-left corner, so moving it left
    // by half its width centres it. Four columns of 134 with padding 10 are 566 wide, which gives
    // x = -283.
    if (isReset) content->set_anchoredPosition({-0.5f * width, 0});
  } else {
    const float height = cellSize.y * across + padding.y * (across - 1);
    size = {GetBlockSizeX() * lines, height};
    if (isReset) content->set_anchoredPosition({0, 0.5f * height});
  }
  // The size itself, whatever the anchors span (they are a point once InitRendererList has run).
  engine::Vector2 parent_size(0, 0);
  if (auto* parent = dynamic_cast<engine::RectTransform*>(content->parent())) {
    parent_size = engine::RectLayout::Size(*parent);
  }
  // sizeDelta is measured relative to the span of the anchors, so that span is taken off first. In
  // a parent 800 wide with anchors half its width apart, a content of 566 needs 566 - 400 = 166.
  content->set_sizeDelta(size - parent_size * (content->anchorMax() - content->anchorMin()));
  // The window as it lies with the content at its start; RenderPass later updates the coordinate
  // along the scrolling axis.
  mRectMask = {-(mMaskSize.x * content->pivot().x), -(mMaskSize.y * content->pivot().y), mMaskSize.x,
               mMaskSize.y};
}

void LoopList::SetDataProvider(LoopListData datas, bool isReset) {
  // Checked before anything changes, so a refused layout leaves the previous data and cells in
  // place.
  RequireLayout();
  const int n = static_cast<int>(datas.Count());
  UpdateDynmicRects(n);
  SetListRenderSize(n, isReset);
  mDataProviders = datas;
  if (direction == Direction::vertical) {
    Cols_ = count;
    Rows_ = LinesFor(n, Cols_);
  } else {
    Rows_ = count;
    Cols_ = LinesFor(n, Rows_);
  }
  Num_ = n;
  // Indices carry over between data lists: a renderer still holding cell 3 would count as already
  // showing the new entry 3, and the next pass would leave the old data in it.
  for (const auto& item : mItems)
    item->SetDRect(std::nullopt);
}

void LoopList::RefreshDataProvider() {
  if (!mDataProviders) throw std::runtime_error("dataProviders 为空！请先使用SetDataProvider ");
  // The data is a view of the caller's list, so laying it out again picks up entries added or
  // removed since. The reset also returns the content to its start.
  SetDataProvider(mDataProviders, true);
}

void LoopList::UpDateRender(bool refresh) {
  RenderPass(refresh);
}

// The position argument is not needed, since RenderPass reads the content's own position.
void LoopList::RefreshData(engine::Vector2) {
  if (mHasInited) RenderPass(false);
}

std::pair<size_t, size_t> LoopList::CandidateCells() const {
  // Cells lie in lines of `count`, line l holding entries l·count … l·count + count − 1, so the cells
  // that can meet the window are one run of whole lines. The run is taken a line wider on each side and
  // every cell in it still gets the exact test, so the result is that of testing every cell; the pass
  // then costs the window, not the length of the list.
  const size_t all = mDRects.size();
  const bool vertical = direction == Direction::vertical;
  const float block = vertical ? GetBlockSizeY() : GetBlockSizeX();
  // Without a usable block size the lines cannot be computed, so the whole range is returned and
  // the exact test decides.
  if (!(block > 0) || count < 1 || all == 0) return {0, all};
  float lo, hi;  // the window's extent in lines
  if (vertical) {
    // Row r spans y from −block·r − cellHeight up to −block·r.
    lo = (-(mRectMask.y + mRectMask.height) - cellSize.y) / block;
    hi = -mRectMask.y / block;
  } else {
    // Column c spans x from block·c to block·c + cellWidth.
    lo = (mRectMask.x - cellSize.x) / block;
    hi = (mRectMask.x + mRectMask.width) / block;
  }
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, all};
  const double lines = std::ceil(static_cast<double>(all) / count);
  const double first_line = std::clamp(std::floor(static_cast<double>(lo)) - 1, 0.0, lines);
  const double last_line = std::clamp(std::ceil(static_cast<double>(hi)) + 1, 0.0, lines);
  const auto per = static_cast<size_t>(count);
  // The last line may be incomplete: 10 entries at 4 per line could ask for an end of 16, which is
  // cut to 10.
  return {std::min(all, static_cast<size_t>(first_line) * per),
          std::min(all, static_cast<size_t>(last_line + 1) * per)};
}

void LoopList::RenderPass(bool refresh) {
  engine::RectTransform* content = mContentRT.get();
  if (!content) return;  // destroyed
  // The layout fields are public and may have changed since the cells were laid out, so they are
  // checked again before use.
  if (!mDRects.empty()) RequireLayout();
  if (direction == Direction::vertical) {
    // The window moves against the content: with a height of 942 and the content moved up by 400,
    // y becomes -1342 and the window spans -1342 to -400.
    mRectMask.y = -mMaskSize.y - content->anchoredPosition().y;
  } else {
    mRectMask.x = -content->anchoredPosition().x;
  }

  // Left empty however the pass ends: an item class's OnRenderer may throw.
  struct ClearScratch {
    std::vector<DynamicRect>& cells;
    ~ClearScratch() { cells.clear(); }
  } clear{inOverlaps};
  const auto [first, last] = CandidateCells();
  for (size_t i = first; i < last; ++i) {
    if (mDRects[i].Overlaps(mRectMask)) inOverlaps.push_back(mDRects[i]);
  }
  // The binary search needs inOverlaps in ascending index order, which holds because the loop
  // above appends the cells in the order of mDRects.
  const auto visible = [this](int index) {
    const auto at = std::lower_bound(inOverlaps.begin(), inOverlaps.end(), index,
                                     [](const DynamicRect& cell, int i) { return cell.Index < i; });
    return at != inOverlaps.end() && at->Index == index;
  };

  // Freeing comes before binding, so a renderer that left at one edge can serve a cell entering at
  // the other in the same pass.
  for (const auto& item : mItems) {
    if (item->DRect() && !visible(item->DRect()->Index)) item->SetDRect(std::nullopt);
  }

  const size_t available = mDataProviders.Count();
  for (const DynamicRect& cell : inOverlaps) {
    LoopListItem* free = nullptr;
    bool shown = false;
    // The search goes on after a free renderer is found, because a later one may already show this
    // cell; stopping early would bind the entry twice.
    for (const auto& item : mItems) {
      if (item->DRect()) {
        if (item->DRect()->Index == cell.Index) {
          shown = true;
          break;
        }
      } else if (!free) {
        free = item.get();
      }
    }
    if (shown) continue;
    if (!free) throw std::runtime_error("Error");
    if (direction == Direction::vertical) {
      CalcChildPosV(*free, cell.Index, refresh);
    } else {
      CalcChildPosH(*free, cell.Index);
    }
    // The caller's list may have shrunk since the cells were laid out. With 12 cells and 10
    // entries left, cells 10 and 11 are skipped and the renderer stays free for another cell.
    if (mDataProviders && static_cast<size_t>(cell.Index) < available) {
      free->SetData(mDataProviders.At(static_cast<size_t>(cell.Index)));
      free->SetDRect(cell);
    }
  }
  // Remembered for the shrink test in CalcChildPosV, so it must change only after the cells of
  // this pass are placed.
  if (mDataProviders) mPreNum = static_cast<int>(available);
}

void LoopList::LocateRenderItemAtIndex(int index, float /*delay*/) {
  const int n = static_cast<int>(mDataProviders.Count());
  if (index < 0 || index > n - 1) throw std::runtime_error("Locate Index Error " + std::to_string(index));
  RequireLayout();
  const int first = std::max(0, std::min(index, n - mRendererCount + 2));
  const int line = first / count;
  engine::RectTransform* content = mContentRT.get();
  if (!content) return;
  const engine::Vector2 now = content->anchoredPosition();
  const engine::Vector2 to = direction == Direction::vertical
                                 ? engine::Vector2(now.x, GetBlockSizeY() * static_cast<float>(line))
                                 : engine::Vector2(-GetBlockSizeX() * static_cast<float>(line), now.y);
  // The tween callbacks hold a Ref, so if the content is destroyed during the animation they do
  // nothing.
  const engine::Ref<engine::RectTransform> target(content);
  engine::Tween::To([target] { return target ? target->anchoredPosition() : engine::Vector2(0, 0); },
                    [target](engine::Vector2 v) {
                      if (target) target->set_anchoredPosition(v);
                    },
                    to, 0.5f)
      .SetTarget(*content);
}

void LoopList::LocateRenderItemAtTarget(const engine::Object* target, float delay) {
  // A target that is not in the list gives -1, which LocateRenderItemAtIndex rejects with its
  // index error.
  LocateRenderItemAtIndex(mDataProviders.IndexOf(target), delay);
}

int LoopList::Index() const {
  const engine::RectTransform* content = mContentRT.get();
  if (!content) return 0;
  const bool vertical = direction == Direction::vertical;
  const float offset = vertical ? std::abs(content->anchoredPosition().y) / GetBlockSizeY()
                                : std::abs(content->anchoredPosition().x) / GetBlockSizeX();
  // Scrolled by 400 with blocks of 157, the offset is 2.55 lines and the result is 2. Before any
  // data the upper bound is 0, and so is the result.
  return static_cast<int>(std::floor(std::clamp(offset, 0.0f, static_cast<float>(Lines()))));
}

int LoopList::NextIndex() const {
  const int lines = Lines();
  // No lines (no data yet): there is no next line to wrap to.
  if (lines <= 0) return 0;
  // The modulo wraps from the last line to the first: with 25 lines, 24 is followed by 0.
  return (Index() + 1) % lines;
}

void LoopList::SetScroll(bool active) {
  engine::ScrollRect* sr = mScrollRect.get();
  if (!sr) return;
  // At most one axis is enabled, and passing false locks both.
  sr->vertical = active && direction == Direction::vertical;
  sr->horizontal = active && direction == Direction::horizontal;
}

void LoopList::SetActive(bool active) {
  if (engine::GameObject* go = scrollObject_.get()) go->SetActive(active);
}

void LoopList::UpDateSingleData() {
  for (const auto& item : mItems)
    item->OnDataUpDate();
}

void LoopList::UpDateModel(engine::Object* obj) {
  for (const auto& item : mItems)
    item->OnModelUpDate(obj);
  // The pass runs after the items have been told, so cells still lacking a renderer are bound
  // last.
  RenderPass(false);
}

// Only the items are emptied here; mDataProviders and the cells stay, so SetDataProvider followed
// by a pass hands the entries out again.
void LoopList::DeleteAllData() {
  for (const auto& item : mItems)
    item->SetData(nullptr);
}

void LoopList::OnClose() {
  for (const auto& item : mItems)
    item->OnClose();
}

void LoopList::Destroy() {
  mDRects.clear();
  mDRects.shrink_to_fit();
  // Must come before the clear, which deletes the item objects but does not by itself remove their
  // scene objects.
  for (const auto& item : mItems)
    item->Destroy();
  mItems.clear();
  mScrollRect = nullptr;
  mContentRT = nullptr;
  // The subscription lasts until the destructor, so notifications can still arrive; with this flag
  // down RefreshData ignores them.
  mHasInited = false;
  mIsScale = false;
}
