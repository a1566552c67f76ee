// LoopList: a data list of any length shown in a scroll view as a grid of equal cells, with a fixed set
// of recycled cell objects (the renderers).
//
//   auto list = std::make_unique<LoopList>(scrollView, tileTemplate, LoopList::ItemOf<LevelLoopItem>());
//   list->direction = Direction::vertical;  list->cellSize = {134, 147};  list->padding = {10, 10};
//   list->count = 4;                                     // cells per row
//   list->InitRendererList(nullptr, nullptr);            // the renderers, once
//   list->SetDataProvider(levels, false);                // keep the scroll position
//   list->UpDateRender();                                // bind the visible cells
//
// Content space: the scroll view's content, origin at its top-left corner, x right, y up; cells lie at
// negative y. Each entry i has a cell (DynamicRect): with bx, by the block sizes (cell + padding) and
// count the cells per line, vertical lists put entry i in row i / count, column i % count; horizontal ones
// in column i / count, row i % count; the cell is (bx·column, −by·row − cellHeight, cell size).
//
// Renderers: InitRendererList makes count × (⌈window extent / block⌉ + 1) renderers from the template,
// from the scroll view's size at that moment (942 high with blocks of 157: 4 × 7 = 28), children of the
// content named "0", "1", …; that many always cover the window however it is scrolled. Afterwards they are
// only moved, re-bound and shown or hidden (through their canvas groups): scrolling never makes or destroys
// a scene object.
//
// A rendering pass (UpDateRender, and every position-changed notification of the scroll view, which the
// toolkit raises at most once per frame at step 8) moves the window with the content, finds the cells that
// strictly intersect it (touching is not intersecting), frees the renderers whose cells left, and binds a
// free renderer to each cell that entered: placed on the cell, handed its entry (SetData), shown. Renderers
// whose cells stayed keep their data and are not re-rendered. A pass only tests the lines that can meet
// the window, so its cost follows the window, not the length of the list (bench/looplist_bench.cpp).
//
// SetDataProvider lays the cells out for the new data, sizes the content (with isReset, back to the
// start) and frees every renderer; it does not render. The data list is the caller's (see LoopListData).
//
// Errors are thrown (std::runtime_error) with these messages: "Render must extend DynamicInfinityItem"
// (the item factory made nothing), "dataProviders 为空！请先使用SetDataProvider " (RefreshDataProvider
// without data), "Locate Index Error <index>" (LocateRenderItemAt… outside the data), "Error" (a pass found
// more new cells than free renderers: only if the scroll view grew after InitRendererList). A count below
// 1 or a cell or block size that is not positive is refused (std::invalid_argument) by the operations that
// lay cells out, rather than dividing by zero.
//
// Main thread only. Registered as "LoopList" with its fields and operations (the handlers as whether set).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/reflect/Declare.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "ui/Direction.h"
#include "ui/DynamicRect.h"
#include "ui/LoopListData.h"
#include "ui/LoopListItem.h"

class LoopList : public engine::Object {
  TIPTOE_CLASS(LoopList)
 public:
  using Direction = ::Direction;
  // Makes the item of one renderer from the renderer's scene object.
  using ItemFactory = std::function<std::unique_ptr<LoopListItem>(engine::GameObject&)>;

  template <class T>
  static ItemFactory ItemOf() {
    static_assert(std::is_base_of_v<LoopListItem, T>, "an item class derives from LoopListItem");
    return [](engine::GameObject& renderer) -> std::unique_ptr<LoopListItem> {
      return std::make_unique<T>(renderer);
    };
  }

  // Makes no renderers; subscribes RefreshData to the scroll view's position-changed notification.
  LoopList(engine::ScrollRect& sr, engine::GameObject& child, ItemFactory type, bool isScale = false);
  // Unsubscribes (the renderers and their scene objects stay; Destroy removes them).
  ~LoopList() override;

  void InitRendererList(LoopListItem::OnSelect onSelect, LoopListItem::OnUpdateData onUpdate);
  void SetDataProvider(LoopListData datas, bool isReset = true);
  void UpdateProviders(LoopListData datas) { SetDataProvider(datas, false); }
  void RefreshDataProvider();
  const LoopListData& GetDataProvider() const { return mDataProviders; }
  void UpDateRender(bool refresh = false);
  void RefreshData(engine::Vector2 position);
  // Tweens the content over 0.5 s so that the entry's line comes to the start of the window. `delay` is
  // not applied.
  void LocateRenderItemAtIndex(int index, float delay);
  void LocateRenderItemAtTarget(const engine::Object* target, float delay);

  // The first visible line.
  int Index() const;
  int NextIndex() const;
  int Num() const { return Num_; }
  int Cols() const { return Cols_; }
  int Rows() const { return Rows_; }

  void SetScroll(bool active);
  void SetActive(bool active);
  void UpDateSingleData();
  void UpDateModel(engine::Object* obj);
  void DeleteAllData();
  void OnClose();
  void Destroy();

  Direction direction = Direction::vertical;
  LoopListItem::OnSelect onItemSelected;
  LoopListItem::OnUpdateData onItemUpdated;
  engine::Vector2 cellSize{0, 0};
  engine::Vector2 padding{0, 0};
  int count = 1;
  int mRendererCount = 0;
  engine::Vector2 mMaskSize{0, 0};
  engine::Rect mRectMask;
  engine::Ref<engine::ScrollRect> mScrollRect;
  engine::Ref<engine::RectTransform> mContentRT;
  std::vector<std::unique_ptr<LoopListItem>> mItems;
  // The cell of entry i at position i (the indices are always 0 … n − 1).
  std::vector<DynamicRect> mDRects;
  LoopListData mDataProviders;
  bool mHasInited = false;

  // Cell plus padding, per axis (registered as "_GetBlockSizeX" and "_GetBlockSizeY").
  float GetBlockSizeX() const { return cellSize.x + padding.x; }
  float GetBlockSizeY() const { return cellSize.y + padding.y; }

 private:
  void UpdateDynmicRects(int n);
  void SetListRenderSize(int num, bool isReset);
  void InitListRenderSize();
  engine::GameObject& NewChild();
  void AddItem(engine::GameObject& child, int i);
  // Places a renderer on the top-left corner of cell `index`; the vertical form may first shrink it.
  void CalcChildPosV(LoopListItem& item, int index, bool refresh);
  void CalcChildPosH(LoopListItem& item, int index);
  void RenderPass(bool refresh);
  // Throws std::invalid_argument unless count ≥ 1 and the cell and block sizes are positive.
  void RequireLayout() const;
  // The index range [first, last) of the cells that may meet the window (see the .cpp).
  std::pair<size_t, size_t> CandidateCells() const;
  // The line and position in the line of entry `index` for the list's direction, as (column, row).
  void CellOf(int index, int& column, int& row) const;
  int Lines() const { return direction == Direction::vertical ? Rows_ : Cols_; }

  int Num_ = 0;
  engine::Ref<engine::GameObject> scrollObject_;
  engine::Ref<engine::GameObject> childObject;
  engine::Ref<engine::RectTransform> scrollNode_;
  ItemFactory itemType;
  bool mIsScale = false;
  int mPreNum = 0;
  int Cols_ = 0, Rows_ = 0;
  // Scratch of one pass: the cells that intersect the window, in index order; empty between passes.
  std::vector<DynamicRect> inOverlaps;
  // The scroll view RefreshData listens to, kept apart from mScrollRect (which Destroy forgets) so the
  // destructor can unsubscribe.
  engine::Ref<engine::ScrollRect> subscribed_;
  int listener_ = 0;
};
