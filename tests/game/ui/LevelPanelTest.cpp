// The level select on the game's own authored canvas, with 30 levels of which the first 3 are unlocked:
// what the grid shows, and the player's taps (through the event system) on unlocked and locked tiles, the
// rewarded unlock and its survival across a relaunch, cancelling, "Return", and the kept scroll position.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ReferenceCollector.h"
#include "core/AudioMgr.h"
#include "core/EventMgr.h"
#include "core/GameMgr.h"
#include "core/LevelMgr.h"
#include "core/SettingMgr.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/HostMessages.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Loop.h"
#include "engine/time/Timers.h"
#include "engine/time/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/sdk/AdsTestSupport.h"
#include "game/ui/GameUiFixture.h"
#include "ui/LevelLoopItem.h"
#include "ui/UIMgr.h"

namespace {

using engine::GameObject;

// More levels than the 28 renderers the grid makes, so reaching the last ones needs scrolling and
// reuse of tiles.
constexpr int kLevels = 30;
constexpr const char* kVideoInfo = "观看视频解锁关卡？";

// Launch runs in SetUp and again inside a test to stand for a restart. The levels and managers are
// made anew each time, so what a player unlocked can come back just through the store in folder_.
class LevelPanelTest : public game_ui_test::GameUiTest {
 protected:
  void SetUp() override {
    GameUiTest::SetUp();
    // Installed before Launch, which instantiates the canvas and runs a frame.
    engine::UI::Install();
    Launch();
  }
  void TearDown() override {
    engine::Tween::KillAll();
    engine::Timers::CancelAll();
    // The world is emptied while the UI system is still installed, so the canvas goes before the
    // system that serves it. The base class then clears the rest.
    engine::World::Reset();
    engine::UI::Uninstall();
    GameUiTest::TearDown();
  }

  // A launch of the game: a fresh process state, the store reopened from its folder, the levels at their
  // authored locks, the managers and the authored canvas, then the first frame (the title screen).
  void Launch() {
    engine::Tween::KillAll();
    engine::Timers::CancelAll();
    ResetProcess();
    engine::UI::Reset();
    engine::Input::Reset();
    engine::Screen::SetVirtualSize(540, 960);
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(engine::PlayerPrefs::Open(folder_.path()));

    StartServices();

    settings_ = std::make_unique<SettingData>();
    info_ = std::make_unique<InfoData>();
    info_->VideoInfo = kVideoInfo;
    // Drops the levels of the previous launch together with any unlock made on them. The new ones
    // are locked from the fourth on, so an open level 5 after a relaunch must have been read from
    // the store.
    levels_.clear();
    for (int i = 1; i <= kLevels; ++i) {
      auto level = std::make_unique<LevelData>();
      // Pads to two digits, as in Level05 and Level12. The name is also the key under which an
      // unlock is stored.
      level->set_name((i < 10 ? "Level0" : "Level") + std::to_string(i));
      level->Index = i;
      level->IsLock = i > 3;
      levels_.push_back(std::move(level));
    }
    Manager<SettingMgr>("SettingMgr", [this](SettingMgr& m) {
      m.Data = settings_.get();
      m.info = info_.get();
    });
    Manager<LevelMgr>("LevelMgr", [this](LevelMgr& m) {
      // The manager refers to the same objects that levels_ owns, which is why Locked can see an
      // unlock made by the game.
      for (const auto& level : levels_)
        m.levelDatas.emplace_back(level.get());
    });
    Manager<AudioMgr>("AudioMgr", [](AudioMgr&) {});
    Manager<EventMgr>("EventMgr", [](EventMgr&) {});
    Manager<GameMgr>("GameMgr", [](GameMgr&) {});
    canvas_ = &engine::Instantiate(*engine::Assets::Load<engine::Prefab>("prefabs/ui/Canvas.json"));
    // UIMgr comes last because its creation step needs the canvas instantiated just above.
    Manager<UIMgr>("UIMgr", [this](UIMgr& m) { m.canvas = canvas_->GetComponent<engine::Canvas>(); });
    Frame();
    ASSERT_TRUE(ui().LoadingPanel->isOpen);
    host().ClearCalls();
  }

  static void Tap(const engine::Vector2& at) {
    // The press and the release get a frame each, so the event system handles them one after the
    // other.
    engine::Input::InjectPointer(0, engine::PointerAction::Down, at.x, at.y);
    Frame();
    engine::Input::InjectPointer(0, engine::PointerAction::Up, at.x, at.y);
    Frame();
  }
  static engine::Vector2 Centre(GameObject& go) {
    return engine::RectLayout::ScreenCenter(static_cast<engine::RectTransform&>(go.transform()));
  }
  static LoopList& grid() { return *ui().LevelPanel->levelLoopList; }

  void OpenLevelSelect() {
    // Sets the state directly instead of going through the title screen's buttons. The frame after
    // it lets the grid bind its tiles, which Tile relies on.
    GameMgr::Instance().ChangeGameState(GameState::Level);
    Frame();
  }
  // The tile bound to level `index`, or none.
  static LevelLoopItem* Tile(int index) {
    for (const auto& item : grid().mItems) {
      auto* tile = static_cast<LevelLoopItem*>(item.get());
      // A renderer that is free has no rectangle and is skipped, whatever it showed before. The
      // match is on the level's own Index, which starts at 1, and not on its position in the grid,
      // which starts at 0.
      if (tile->DRect() && tile->data && tile->data->Index == index) return tile;
    }
    return nullptr;
  }
  void TapTile(int index) {
    // A failed ASSERT leaves this helper but not the test that called it; the return also keeps
    // the null tile from being used below.
    LevelLoopItem* tile = Tile(index);
    ASSERT_NE(tile, nullptr) << "no tile shows level " << index;
    Tap(Centre(*tile->gameObject()));
  }
  // Hides the base class's Keyed, which creates a child; this one looks up an authored one. The
  // panel must exist and carry a collector, as neither is checked.
  GameObject& Keyed(const std::string& panel, const std::string& key) {
    return *canvas_->transform().Find(panel)->gameObject().GetComponent<Common::ReferenceCollector>()->Get(
        key);
  }
  void Press(const std::string& panel, const std::string& key) { Tap(Centre(Keyed(panel, key))); }
  static void AnswerVideo(const char* code) {
    // The answer is posted as a host message and takes effect in the frame that follows. As in the
    // base's Video, "1" means rewarded and "3" closed early.
    engine::HostMessages::Global().Post("ViRazi", "onVideoEnd", code);
    Frame();
  }
  // Level numbers start at 1, so level 5 is element 4.
  bool Locked(int index) const { return levels_[static_cast<size_t>(index - 1)]->IsLock; }
};

TEST_F(LevelPanelTest, TheGridShowsTheLevelsInOrderFourARowWithLocksPastTheThird) {
  // Rows are 157 apart (147 + 10): ⌈874 / 157⌉ + 1 = 7 rows of 4 tiles.
  EXPECT_EQ(grid().mRendererCount, 28) << "made at start-up from the 600 × 874 view";
  OpenLevelSelect();
  ASSERT_TRUE(ui().LevelPanel->isOpen);
  EXPECT_EQ(grid().Num(), kLevels);
  // Rows 0 to 5 meet the 874 high window, which is 24 tiles. Row 6 would start at 6 × 157 = 942.
  for (int index = 1; index <= 24; ++index) {
    SCOPED_TRACE(index);
    LevelLoopItem* tile = Tile(index);
    ASSERT_NE(tile, nullptr);
    EXPECT_TRUE(tile->gameObject()->activeSelf());
    EXPECT_EQ(tile->text->text, std::to_string(index));
    EXPECT_EQ(tile->Lock->activeSelf(), index > 3);
    // Level 6, for example, is in column 1 of row 1 and so sits at (144, -157).
    const int column = (index - 1) % 4, row = (index - 1) / 4;
    EXPECT_EQ(tile->rectTransform()->anchoredPosition(), engine::Vector2(144.0f * column, -157.0f * row));
  }
  EXPECT_EQ(Tile(25), nullptr) << "row 6 lies below the window";
}

TEST_F(LevelPanelTest, TappingAnUnlockedTileStartsThatLevel) {
  OpenLevelSelect();
  TapTile(2);
  // The current level is 1 after a launch, so 2 can only come from the tap.
  EXPECT_EQ(LevelMgr::Instance().NowCurLevel(), 2);
  EXPECT_TRUE(ui().StartPanel->isOpen);
  EXPECT_FALSE(ui().LevelPanel->isOpen);
}

TEST_F(LevelPanelTest, ALockedTileUnlocksForAWatchedVideoAndStaysUnlockedAfterARelaunch) {
  OpenLevelSelect();
  TapTile(5);
  ASSERT_TRUE(ui().WindowPanel->isOpen);
  EXPECT_EQ(ui().WindowPanel->m_Info->text, kVideoInfo);
  EXPECT_TRUE(ui().WindowPanel->m_Video->activeSelf());
  host().ClearCalls();
  Press("WindowPanel", "Confirm");
  // The order matters here: the event is reported before the video is requested.
  EXPECT_EQ(Calls(), (std::vector<engine::HostCall>{{"gameEvent", {"reward_unlockLv"}}, {"showVideo", {}}}));
  EXPECT_TRUE(Locked(5)) << "nothing before the video ends";

  AnswerVideo("1");
  EXPECT_FALSE(Locked(5));
  EXPECT_FALSE(Tile(5)->Lock->activeSelf());
  EXPECT_FALSE(ui().WindowPanel->isOpen);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Level05"), 1);
  EXPECT_TRUE(ui().LevelPanel->isOpen) << "the level is not started";
  EXPECT_EQ(LevelMgr::Instance().NowCurLevel(), 1);
  EXPECT_TRUE(Locked(6));

  // A second launch in the same test replaces all levels, so the next checks read what was stored
  // and not what was left in memory.
  Launch();
  EXPECT_FALSE(Locked(5)) << "read back from the store";
  OpenLevelSelect();
  EXPECT_FALSE(Tile(5)->Lock->activeSelf());
  EXPECT_TRUE(Tile(6)->Lock->activeSelf());
  TapTile(5);
  EXPECT_EQ(LevelMgr::Instance().NowCurLevel(), 5);
  EXPECT_TRUE(ui().StartPanel->isOpen);
}

TEST_F(LevelPanelTest, CancellingClosingOrAnUnfinishedVideoChangesNothing) {
  struct Case {
    const char* what;
    const char* button;  // pressed in the window
    const char* answer;  // the host's answer to the video, if one was asked for
    bool window_open;
  };
  const Case cases[] = {
      {"cancel", "Cancel", nullptr, false},
      {"the corner button", "X", nullptr, false},
      {"a video closed early", "Confirm", "3", true},
  };
  OpenLevelSelect();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TapTile(7);
    ASSERT_TRUE(ui().WindowPanel->isOpen);
    Press("WindowPanel", c.button);
    if (c.answer) AnswerVideo(c.answer);
    EXPECT_EQ(ui().WindowPanel->isOpen, c.window_open);
    EXPECT_TRUE(Locked(7));
    EXPECT_TRUE(Tile(7)->Lock->activeSelf());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Level07"));
    EXPECT_TRUE(ui().LevelPanel->isOpen);
    // An unfinished video leaves the window open, and it has to be gone before the next case taps
    // the tile. After the other two cases the window is closed already.
    ui().CloseWindow();
  }
}

TEST_F(LevelPanelTest, ReturnGoesBackToTheTitleScreen) {
  OpenLevelSelect();
  Press("LevelPanel", "Return");
  EXPECT_TRUE(ui().LoadingPanel->isOpen);
  EXPECT_FALSE(ui().LevelPanel->isOpen);
}

TEST_F(LevelPanelTest, TheGridKeepsItsScrollPositionAcrossVisits) {
  OpenLevelSelect();
  engine::RectTransform& content = *grid().mContentRT;
  // Drag the list up by 300 pixels (400 units, past its end) and let it settle.
  const engine::Vector2 start = Centre(Keyed("LevelPanel", "LevelView"));
  engine::Input::InjectPointer(0, engine::PointerAction::Down, start.x, start.y);
  Frame();
  // Ten moves of 30 pixels with a frame after each, so that the scroll view follows a drag instead
  // of a single jump.
  for (int step = 1; step <= 10; ++step) {
    engine::Input::InjectPointer(0, engine::PointerAction::Move, start.x, start.y + 30.0f * step);
    Frame();
  }
  engine::Input::InjectPointer(0, engine::PointerAction::Up, start.x, start.y + 300);
  Frame(120);
  const float scrolled = content.anchoredPosition().y;
  EXPECT_NEAR(scrolled, 382, 1) << "springs back to the end of the list (1256 − 874)";
  EXPECT_EQ(Tile(1), nullptr);
  ASSERT_NE(Tile(30), nullptr);

  Press("LevelPanel", "Return");
  ASSERT_TRUE(ui().LoadingPanel->isOpen);
  OpenLevelSelect();
  // Compared exactly: the panel must come back with the same content position, not with one worked
  // out again.
  EXPECT_EQ(content.anchoredPosition().y, scrolled);
  EXPECT_EQ(Tile(1), nullptr);
  // At 382 the window begins below row 1, which ends at 157 + 147 = 304, and cuts into row 2,
  // which spans 314 to 461. Row 2 starts with level 9.
  for (int index = 9; index <= kLevels; ++index)
    EXPECT_NE(Tile(index), nullptr) << index;
}

}  // namespace
