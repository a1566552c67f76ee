/*
 * Runs LevelMgr over ten level assets held in memory and a preference store in a temporary folder,
 * and checks which levels are locked, which one is current and which keys were written. Launch is
 * the hinge: it empties the world, reopens the store from the same folder and rebuilds the assets
 * with their authored locks, so an unlock seen after it can only have come from the store. The
 * level names serve as the store's keys. The locks are read straight from the assets, because
 * LevelMgr changes the assets themselves.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "core/LevelMgr.h"
#include "core/SettingMgr.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/World.h"

namespace {

using engine::PlayerPrefs;

// Ten levels "Level01".."Level10" on a LevelMgr, the first unlocked as authored, and a fresh store.
class LevelMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder_.path()));
    Launch();
  }
  void TearDown() override {
    engine::World::Reset();
    PlayerPrefs::Close();
  }

  // A launch of the app: data assets at their authored values, the managers made afresh, the store
  // reopened from its file.
  void Launch() {
    // The world goes first: the managers in it point at the assets that levels_ and settings_ own,
    // and these are replaced just below.
    engine::World::Reset();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder_.path()));
    levels_.clear();
    settings_ = std::make_unique<SettingData>();
    auto& setting_mgr = engine::GameObject::Create("Settings").AddComponent<SettingMgr>();
    setting_mgr.Data = settings_.get();
    auto& level_mgr = engine::GameObject::Create("Levels").AddComponent<LevelMgr>();
    for (int i = 1; i <= 10; ++i) {
      auto level = std::make_unique<LevelData>();
      level->set_name(i < 10 ? "Level0" + std::to_string(i) : "Level10");
      level->Index = i;
      level->Info = "hint " + std::to_string(i);
      level->IsLock = i != 1;
      level_mgr.levelDatas.emplace_back(level.get());
      levels_.push_back(std::move(level));
    }
    engine::World::Get().RunStart();  // LevelMgr reads the unlock keys before its first frame
  }

  LevelMgr& mgr() { return LevelMgr::Instance(); }
  // Entry i belongs to level i + 1, so the first flag is Level01's.
  std::vector<bool> Locks() const {
    std::vector<bool> out;
    for (const auto& l : levels_)
      out.push_back(l->IsLock);
    return out;
  }

  // Lives as long as the test and not just one Launch, which is what lets a later launch find the
  // keys of an earlier one.
  engine::platform_test::TempFolder folder_;
  std::vector<std::unique_ptr<LevelData>> levels_;
  std::unique_ptr<SettingData> settings_;
};

TEST_F(LevelMgrTest, FinishingALevelUnlocksAndSelectsTheNextAndSurvivesARelaunch) {
  struct Case {
    int finished;
    int next_level;
    const char* stored_key;  // null: nothing stored
  };
  // Finishing the last level wraps round to level 1 and stores nothing, and a number that belongs
  // to no level, such as 42, ends the same way.
  const Case cases[] = {{1, 2, "Level02"}, {9, 10, "Level10"}, {10, 1, nullptr}, {42, 1, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finished);
    // Must come before Launch, which reads the keys: one left by the previous case would start
    // this one with an extra level unlocked.
    PlayerPrefs::DeleteAll();
    Launch();
    mgr().TurnLevel(c.finished);
    mgr().SetLevelIsOver();
    EXPECT_EQ(mgr().NowCurLevel(), c.next_level);
    if (c.stored_key) {
      // Levels count from 1 and the vector from 0: finishing level 1 makes level 2 next, which is
      // levels_[1].
      EXPECT_FALSE(levels_[static_cast<size_t>(c.next_level - 1)]->IsLock);
      EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{c.stored_key});
      Launch();
      EXPECT_FALSE(levels_[static_cast<size_t>(c.next_level - 1)]->IsLock)
          << "still unlocked after a relaunch";
      EXPECT_EQ(mgr().NowCurLevel(), 1) << "the current level is not stored";
    } else {
      EXPECT_TRUE(PlayerPrefs::Keys().empty());
      EXPECT_EQ(Locks(), std::vector<bool>({false, true, true, true, true, true, true, true, true, true}));
    }
  }
}

TEST_F(LevelMgrTest, StoredKeysUnlockByPresenceAndResetRelocksAllButTheFirst) {
  PlayerPrefs::SetInt("Level03", 7);  // any value unlocks
  PlayerPrefs::SetString("Level05", "x");
  PlayerPrefs::SetInt("NoSuchLevel", 1);
  mgr().ReadAllLevelData();
  EXPECT_EQ(Locks(), std::vector<bool>({false, true, false, true, false, true, true, true, true, true}));

  // Locked by hand so that "left alone" differs from "unlocked": a reset that wrote false here
  // would fail the next check.
  levels_[0]->IsLock = true;  // the first level is left as it is
  mgr().ResetAllLevelData();
  EXPECT_EQ(Locks(), std::vector<bool>({true, true, true, true, true, true, true, true, true, true}));
  // The reset changes only the flags on the assets, so reading the store again brings the unlocks
  // back.
  mgr().ReadAllLevelData();
  EXPECT_FALSE(levels_[2]->IsLock) << "the key survived the reset";

  mgr().UnlockLv("Level08");
  EXPECT_FALSE(levels_[7]->IsLock);
  EXPECT_TRUE(PlayerPrefs::HasKey("Level08"));
}

TEST_F(LevelMgrTest, CurrentLevelSelectsHintAndAnOutOfRangeLevelGivesNone) {
  mgr().TurnLevel(4);
  EXPECT_EQ(mgr().GetLevelInfo(), "hint 4");
  // The fixture gives its levels no lead data, so null is right here even though level 4 is in
  // range.
  EXPECT_EQ(mgr().GetLeadData(), nullptr);
  mgr().OnReset();
  EXPECT_EQ(mgr().NowCurLevel(), 1);
  // 0 and 11 lie just outside the ten levels. The getters must answer with an empty string or null
  // there and not index the list.
  mgr().TurnLevel(0);
  EXPECT_EQ(mgr().GetLevelInfo(), "");
  EXPECT_EQ(mgr().GetLevelPrefab(), nullptr);
  mgr().TurnLevel(11);
  EXPECT_EQ(mgr().GetLeadData(), nullptr);
}

// The unlock is a durable commit: a process killed right after finishing a level keeps it.
TEST_F(LevelMgrTest, UnlockSurvivesSigkillRightAfterTheWrite) {
  // The child works on its own copy of memory, so its unlock never reaches the parent's levels_.
  // The store's files are the only way the parent can learn of it.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    mgr().TurnLevel(3);
    mgr().SetLevelIsOver();
    // SIGKILL cannot be caught and runs no destructors or exit handlers, so nothing buffered in
    // the process gets a late chance to be written.
    kill(getpid(), SIGKILL);
    _exit(1);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
  // The parent opened the store before the child wrote, so it has to reopen it to see the new key.
  Launch();
  EXPECT_FALSE(levels_[3]->IsLock);
  EXPECT_TRUE(PlayerPrefs::HasKey("Level04"));
}

}  // namespace
