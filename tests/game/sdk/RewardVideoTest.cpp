// The rewarded video from request to answer: what a request sends and keeps, what each answer code runs
// and logs, the pair's life across repeated, nested and bad answers, and the host's message path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AdsTestSupport.h"
#include "core/AdMgr.h"
#include "engine/platform/HostMessages.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "sdk/DefaultMiniGame.h"
#include "sdk/ViRaziBehaviour.h"

namespace {

using ads_test::HostCall;
using Strings = std::vector<std::string>;

class RewardVideoTest : public ads_test::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    engine::GameObject& receiver = engine::GameObject::Create("ViRazi");
    receiver.AddComponent<ViRaziBehaviour>();
    engine::World::Get().DontDestroyOnLoad(receiver);
    StartLikeTheLaunchScene();
    AdMgr::Instance();  // its creation line is not part of what a request logs
    ClearLog();
  }

  // A request whose callbacks count into `rewards` and `fails`.
  void Request(const std::string& flag, int& rewards, int& fails) {
    AdMgr::Instance().SetRewardVideo([&rewards] { ++rewards; }, [&fails] { ++fails; }, flag);
  }
  // The host's answer, delivered as the frame loop delivers it.
  static bool Answer(const std::string& text) {
    return engine::World::Get().SendMessage("ViRazi", "onVideoEnd", text);
  }
  static MiniGameBase& Adapter() { return *MiniGameManager::Instance().gameEnter; }
  // The pair as the automation driver reads it: [reward set, fail set].
  static std::vector<bool> Pair() {
    const engine::TypeInfo& type = Adapter().GetType();
    const auto* self = static_cast<const engine::Object*>(&Adapter());
    return {type.FindField("RewardCallback")->get(self).get<bool>(),
            type.FindField("FailCallback")->get(self).get<bool>()};
  }
};

TEST_F(RewardVideoTest, ARequestSendsTheEventThenAsksForTheVideoAndKeepsThePair) {
  int rewards = 0, fails = 0;
  Request("relive", rewards, fails);
  EXPECT_EQ(Calls(), (std::vector<HostCall>{{"gameEvent", {"reward_relive"}}, {"showVideo", {}}}));
  EXPECT_EQ(Lines(), (Strings{"视频点：relive", "event：reward_relive", "不用回调"}));
  EXPECT_EQ(Pair(), (std::vector<bool>{true, true}));
  EXPECT_EQ(rewards + fails, 0) << "nothing runs before the host answers";
}

TEST_F(RewardVideoTest, EachAnswerCodeLogsItsLineRunsItsCallbackAndClearsThePair) {
  struct Case {
    const char* text;
    Strings lines;
    int rewards;
    int fails;
  };
  const Case cases[] = {
      {"1", {" 激励视频成功！"}, 1, 0},
      {"2", {" 激励视频展示！"}, 0, 0},
      {"3", {" 激励视频关闭！"}, 0, 1},
      {"-1", {" 激励视频错误！"}, 0, 1},
      {"0", {}, 0, 1},
      {"5", {}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int rewards = 0, fails = 0;
    Request("clear", rewards, fails);
    ClearLog();
    ASSERT_TRUE(Answer(c.text));
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(fails, c.fails);
    EXPECT_EQ(Pair(), (std::vector<bool>{false, false}));
    ASSERT_TRUE(Answer("1"));
    ASSERT_TRUE(Answer("3"));
    EXPECT_EQ(rewards, c.rewards) << "a cleared pair runs nothing on later answers";
    EXPECT_EQ(fails, c.fails);
  }
}

TEST_F(RewardVideoTest, OnlyTheLastRequestsCallbacksCanRunAndAShownAnswerSpendsThem) {
  int first_rewards = 0, first_fails = 0, second_rewards = 0, second_fails = 0;
  Request("jumpLv", first_rewards, first_fails);
  Request("jumpLv", second_rewards, second_fails);
  ASSERT_TRUE(Answer("1"));
  EXPECT_EQ(second_rewards, 1);
  EXPECT_EQ(first_rewards + first_fails + second_fails, 0);

  // "shown" clears the pair like any answer, so the reward that follows it runs nothing.
  int rewards = 0, fails = 0;
  Request("unlockLv", rewards, fails);
  ClearLog();
  ASSERT_TRUE(Answer("2"));
  ASSERT_TRUE(Answer("1"));
  EXPECT_EQ(Lines(), (Strings{" 激励视频展示！", " 激励视频成功！"}));
  EXPECT_EQ(rewards + fails, 0);
}

TEST_F(RewardVideoTest, ARewardThatStartsTheNextVideoKeepsThatVideosPairPending) {
  int next_rewards = 0, next_fails = 0;
  AdMgr::Instance().SetRewardVideo([&] { Request("relive", next_rewards, next_fails); }, [] {}, "clear");
  ASSERT_TRUE(Answer("1"));
  EXPECT_EQ(Pair(), (std::vector<bool>{true, true})) << "the next video's pair survives the answer";
  ASSERT_TRUE(Answer("1"));
  EXPECT_EQ(next_rewards, 1);
  EXPECT_EQ(next_fails, 0);
  EXPECT_EQ(Calls(), (std::vector<HostCall>{{"gameEvent", {"reward_clear"}},
                                            {"showVideo", {}},
                                            {"gameEvent", {"reward_relive"}},
                                            {"showVideo", {}}}));
}

TEST_F(RewardVideoTest, ATextThatIsNotADecimalIntegerIsAnErrorAndLeavesThePairPending) {
  int rewards = 0, fails = 0;
  Request("relive", rewards, fails);
  ClearLog();
  for (const char* text : {"", "abc", "1.0", " 1", "1 ", "0x1", "1e0", "99999999999", "--1"}) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(Answer(text));
    EXPECT_EQ(Pair(), (std::vector<bool>{true, true}));
  }
  EXPECT_EQ(Errors().size(), 9u);
  EXPECT_EQ(Errors().front(), "onVideoEnd: \"\" is not a decimal integer; ignored");
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(rewards + fails, 0);

  // The pending video is still answered by the host's next good message, at the start of the next frame.
  engine::HostMessages::Global().Post("ViRazi", "onVideoEnd", "1");
  EXPECT_EQ(rewards, 0);
  engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(fails, 0);
}

TEST_F(RewardVideoTest, TheDefaultAdapterSendsTheEventThenRewardsBeforeReturning) {
  DefaultMiniGame adapter;
  int rewards = 0, fails = 0;
  size_t calls_when_rewarded = 0;
  adapter.ShowRewardAD(
      [&] {
        ++rewards;
        calls_when_rewarded = Calls().size();
      },
      [&] { ++fails; }, "jumpLvOnGameOver");
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(fails, 0);
  EXPECT_EQ(calls_when_rewarded, 1u) << "the event went out before the reward";
  EXPECT_EQ(Calls(), (std::vector<HostCall>{{"gameEvent", {"reward_jumpLvOnGameOver"}}}));
  EXPECT_EQ(Lines(), (Strings{"默认 ShowRewardAD", "视频点：jumpLvOnGameOver",
                              "event：reward_jumpLvOnGameOver", "回调了", " 激励视频成功！"}));
  EXPECT_FALSE(adapter.RewardCallback);
  EXPECT_FALSE(adapter.FailCallback);

  // Without both callbacks the base stops after the event.
  ClearLog();
  adapter.ShowRewardAD([&] { ++rewards; }, nullptr, "relive");
  EXPECT_EQ(Lines(), (Strings{"默认 ShowRewardAD", "视频点：relive", "event：reward_relive", "不用回调"}));
  EXPECT_EQ(rewards, 1);
}

}  // namespace
