/*
 * Binds a reusable list tile to a level and turns taps into a start or an unlock offer. The
 * constructor finds the tile's parts once, OnRenderer points data at the entry now shown, and
 * OnBtnClick reads data at the moment of the tap. Unlocking finishes later in a window callback,
 * by which time the tile may be gone or show another level.
 */
#include "ui/LevelLoopItem.h"

#include <string>

#include "common/TransformHelper.h"
#include "core/GameMgr.h"
#include "core/LevelMgr.h"
#include "core/SettingMgr.h"
#include "engine/base/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/Class.h"
#include "ui/UIMgr.h"

TIPTOE_REFLECT(LevelLoopItem, LoopListItem) {
  t.field("m_Item", &LevelLoopItem::m_Item);
  t.field("data", &LevelLoopItem::data);
  t.field("text", &LevelLoopItem::text);
  t.field("Lock", &LevelLoopItem::Lock);
  t.field("btn", &LevelLoopItem::btn);
  t.method("OnBtnClick", &LevelLoopItem::OnBtnClick);
}

LevelLoopItem::LevelLoopItem(engine::GameObject& renderer) : LoopListItem(renderer) {
  engine::Transform& node = renderer.transform();
  m_Item = &node;
  btn = renderer.GetComponent<CommonButton>();
  if (engine::Transform* label = TransformHelper::FindChildByName(node, "Text")) {
    text = label->gameObject().GetComponent<engine::Text>();
  }
  if (engine::Transform* marker = TransformHelper::FindChildByName(node, "Lock"))
    Lock = &marker->gameObject();

  if (!btn || !text || !Lock) {
    engine::Debug::LogError("LevelLoopItem: the tile " + renderer.name() + " lacks" +
                            (btn ? "" : " a CommonButton") + (text ? "" : " a \"Text\" label") +
                            (Lock ? "" : " a \"Lock\" object"));
  }
  if (CommonButton* button = btn.get()) {
    // One listener serves the tile for life, since OnBtnClick looks up the current level itself.
    // It holds a Ref because the button belongs to the renderer object, not to this item.
    button->onClick.AddListener([self = engine::Ref<LevelLoopItem>(this)] {
      if (LevelLoopItem* item = self.get()) item->OnBtnClick();
    });
  }
}

LevelLoopItem::~LevelLoopItem() = default;

void LevelLoopItem::OnRenderer() {
  LoopListItem::OnRenderer();
  // An entry that is not a level casts to null: the tile keeps its last look, but data is cleared
  // and taps do nothing.
  data = dynamic_cast<LevelData*>(GetData());
  LevelData* level = data.get();
  if (!level) return;
  if (engine::GameObject* go = gameObject()) go->SetActive(true);
  if (engine::GameObject* marker = Lock.get()) marker->SetActive(level->IsLock);
  if (engine::Text* label = text.get()) label->text = std::to_string(level->Index);
}

void LevelLoopItem::OnBtnClick() {
  LevelData* level = data.get();
  if (!level) return;
  if (!level->IsLock) {
    LevelMgr::Instance().TurnLevel(level->Index);
    GameMgr::Instance().ChangeGameState(GameState::Start);
    return;
  }
  const InfoData* info = SettingMgr::Instance().info.get();
  // The callback keeps the tapped level apart from the tile. If level 7 is tapped and the tile is
  // then re-bound to 19, level 7 is still the one unlocked.
  UIMgr::Instance().OpenWindow(
      [self = engine::Ref<LevelLoopItem>(this), chosen = engine::Ref<LevelData>(level)] {
        if (LevelData* unlocked = chosen.get()) Unlock(self.get(), *unlocked);
      },
      info ? info->VideoInfo : std::string(), true);
}

// Static, so that it can run with no tile left.
void LevelLoopItem::Unlock(LevelLoopItem* tile, LevelData& level) {
  level.IsLock = false;
  // The video was watched: the unlock stands even if the tile is gone. A tile re-bound to another level
  // while the window was open (the list scrolled behind it) keeps that level's marker.
  if (tile && tile->data.get() == &level) {
    if (engine::GameObject* marker = tile->Lock.get()) marker->SetActive(false);
  }
  UIMgr::Instance().CloseWindow();
  // The key must be stored before ReadAllLevelData, which reads the unlocks back; without it the
  // re-read would not find this one.
  engine::PlayerPrefs::SetInt(level.name(), 1);
  LevelMgr::Instance().ReadAllLevelData();
}
