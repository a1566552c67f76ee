// LevelLoopItem: one tile of the level list — the item class of the level select's LoopList. It shows a
// level's number and, while the level is locked, a lock marker; a tap starts an unlocked level, or offers
// to unlock a locked one for a rewarded video.
//
//   levelLoopList = std::make_unique<LoopList>(view, tile, LoopList::ItemOf<LevelLoopItem>());
//
// The tile template carries a CommonButton on its root, and somewhere below it an object named "Text"
// with a text label and one named "Lock" (the marker). A template without them is an authoring error: it
// is logged when the tile is made, and the tile then leaves the missing parts alone.
//
// Tapping (OnBtnClick), with the level the tile shows:
//   unlocked: the level becomes current (LevelMgr::TurnLevel with its Index) and the game enters Start;
//   locked:   the confirmation window opens with InfoData's VideoInfo in video mode; a video watched to
//             the end unlocks the level (in memory, the tile's marker, the stored key named after the
//             level's data asset with value 1, then LevelMgr re-reads every unlock) and closes the window.
//             The level is not started; cancelling or closing the window changes nothing.
// A tile that shows no level yet ignores taps.
//
// Registered: "m_Item", "data", "text", "Lock", "btn", and the operation "OnBtnClick".
#pragma once

#include "core/LevelData.h"
#include "engine/ui/Text.h"
#include "ui/CommonButton.h"
#include "ui/LoopListItem.h"

class LevelLoopItem : public LoopListItem {
  TIPTOE_CLASS(LevelLoopItem)
 public:
  explicit LevelLoopItem(engine::GameObject& renderer);
  ~LevelLoopItem() override;

  // Shows the entry if it is a level: activates the tile, the marker while locked, the level's Index.
  void OnRenderer() override;
  void OnDataUpDate() override { LoopListItem::OnDataUpDate(); }
  void OnBtnClick();

  engine::Ref<engine::Transform> m_Item;
  engine::Ref<LevelData> data;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::GameObject> Lock;
  engine::Ref<CommonButton> btn;

 private:
  // After the rewarded video: `level`, which `tile` (none once gone) showed when the player tapped it.
  static void Unlock(LevelLoopItem* tile, LevelData& level);
};
