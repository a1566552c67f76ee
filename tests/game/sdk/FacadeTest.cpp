// The publishing-services facade: start-up, the two analytics routes with their exact host calls and log
// lines, the age rating, and the process-wide objects behind it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/base/Log.h"
#include "engine/reflect/Type.h"
#include "engine/scene/GameObject.h"
#include "sdk/AndroidGame.h"
#include "sdk/MiniGameInputField.h"

namespace {

using ads_test::HostCall;
using engine::HostError;
using Strings = std::vector<std::string>;

// The tests work through process-wide objects, so each one drives the facade by Instance() and
// then compares the whole recorded log, error list or host-call list with an exact expected one.
// Rows that share a test clear or reset those records first, or the output of one row would count
// against the next.
class FacadeTest : public ads_test::AdsTest {
 protected:
  // The callback writes into the same log as the facade, so its place among the facade's own lines
  // shows when it ran. It captures the text by value and can therefore outlive the argument.
  static BaseViRazi::Callback Marker(const std::string& text) {
    return [text] { engine::Debug::Log(text); };
  }
};

TEST_F(FacadeTest, TheFirstInitPlatformMakesTheBuildNativeAndLaterOnesOnlyRunTheirCallback) {
  ViRazi& facade = ViRazi::Instance();
  EXPECT_FALSE(facade._initEnd);
  facade.InitPlatform(Marker("first"));
  // On the first call the facade's line comes before the callback's; every later call in the table
  // below has the callback first.
  EXPECT_EQ(Lines(), (Strings{"不用初始化标签", "first"}));
  EXPECT_TRUE(facade._initEnd);
  EXPECT_TRUE(BaseZkConstant::IS_ANDROID_NATIVE);

  struct Case {
    void (BaseViRazi::*call)(BaseViRazi::Callback);
    const char* marker;  // null: no callback given
    Strings lines;
  };
  // InitPlatform and InitGame must behave alike once start-up is done: the callback runs, then the
  // "already initialised" line follows. A null callback is skipped and leaves only that line.
  const Case cases[] = {
      {&BaseViRazi::InitPlatform, "again", {"again", "已经初始化过了"}},
      {&BaseViRazi::InitGame, "game", {"game", "已经初始化过了"}},
      {&BaseViRazi::InitPlatform, nullptr, {"已经初始化过了"}},
      {&BaseViRazi::InitGame, nullptr, {"已经初始化过了"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker ? c.marker : "no callback");
    ClearLog();
    (facade.*c.call)(c.marker ? Marker(c.marker) : nullptr);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_TRUE(BaseZkConstant::IS_ANDROID_NATIVE);
  }
  EXPECT_TRUE(Calls().empty()) << "start-up asks the host nothing and fetches no labels";

  // On a facade never initialised, InitGame does the first initialisation.
  ViRazi::ResetForTest();
  // The flag is a static of another class, so it is put back by hand. The last check can then pass
  // only if InitGame sets it, not because the first half of the test left it true.
  BaseZkConstant::IS_ANDROID_NATIVE = false;
  ClearLog();
  ViRazi::Instance().InitGame(Marker("game"));
  EXPECT_EQ(Lines(), (Strings{"不用初始化标签", "game"}));
  EXPECT_TRUE(BaseZkConstant::IS_ANDROID_NATIVE);
}

TEST_F(FacadeTest, AnalyticsGoToTheHostOnceNativeAndToTheAdaptersLogBefore) {
  struct Case {
    bool native;
    std::vector<HostCall> calls;
    Strings lines;
  };
  // When native, each event gives one facade line and one host call. Otherwise there is no host
  // call and the adapter adds a second line. The level result travels as the text "True" or
  // "False", and the separators differ: the facade logs "3:True", the adapter "3-True".
  const Case cases[] = {
      {true,
       {{"gameEvent", {"reward_clear"}},
        {"gameEventLevelStart", {"3"}},
        {"gameEventLevelEnd", {"3", "True"}},
        {"gameEventLevelEnd", {"4", "False"}}},
       {"event：reward_clear", "关卡开始：3", "关卡结束：3:True", "关卡结束：4:False"}},
      {false,
       {},
       {"event：reward_clear", "GameEvent:reward_clear", "关卡开始：3", "GameEventLevelStart:3",
        "关卡结束：3:True", "GameEventLevelEnd:3-True", "关卡结束：4:False", "GameEventLevelEnd:4-False"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native ? "native" : "not native");
    // The first row makes the build native, and without this reset the second row would start out
    // native too.
    ResetProcess();
    if (c.native) StartLikeTheLaunchScene();
    // Making the manager writes log lines of its own, so it is made here, ahead of the clearing,
    // to keep them out of the compared list.
    MiniGameManager::Instance();
    host().ClearCalls();
    ClearLog();
    ViRazi& facade = ViRazi::Instance();
    facade.GameEvent("reward_clear");
    facade.GameEventLevelStart("3");
    facade.GameEventLevelEnd("3", true);
    facade.GameEventLevelEnd("4", false);
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_TRUE(Errors().empty());
  }
}

TEST_F(FacadeTest, AFailingHostCallIsLoggedAndTheGameGoesOn) {
  StartLikeTheLaunchScene();
  // Only gameEvent is made to fail, so the level start that follows shows that later calls still
  // get through.
  host().SetFailure("gameEvent", HostError::Kind::kMissingMethod);
  ViRazi::Instance().GameEvent("reward_relive");
  ViRazi::Instance().GameEventLevelStart("7");
  EXPECT_EQ(Errors(), (Strings{"host call gameEvent: no such host method (simulated)"}));
  // The host records a call even when it fails, so both calls are in the list.
  EXPECT_EQ(Calls(),
            (std::vector<HostCall>{{"gameEvent", {"reward_relive"}}, {"gameEventLevelStart", {"7"}}}));

  // With no host installed at all, the same: an error line and an empty answer.
  engine::HostBridge::SetCurrent(nullptr);
  // The error from the simulated failure is still in the log and would break the one-line
  // comparison below.
  ClearLog();
  EXPECT_EQ(ZkUtil::Instance().CallMethod("gameEvent", "x"), "");
  EXPECT_EQ(Errors(), (Strings{"host call gameEvent: no host installed"}));
}

TEST_F(FacadeTest, TheAgeRatingComesFromTheHostWhenNativeAndFromTheProfileBefore) {
  struct Case {
    bool native;
    const char* answer;  // null: the host call fails
    int age;
    size_t errors;
  };
  // Before the native start the host's "15" is ignored and the profile gives 12. Once native, a
  // numeric answer passes unchanged, even -1. Unreadable or empty text gives 0 with one error, and
  // a failing call gives 0 with two.
  const Case cases[] = {
      {false, "15", 12, 0}, {true, "15", 15, 0}, {true, "-1", -1, 0},
      {true, "abc", 0, 1},  {true, "", 0, 1},    {true, nullptr, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.native ? "native " : "") + (c.answer ? c.answer : "failing"));
    ResetProcess();
    if (c.native) StartLikeTheLaunchScene();
    if (c.answer) {
      host().SetReturn("getGameAge", c.answer);
    } else {
      host().SetFailure("getGameAge", HostError::Kind::kHostException);
    }
    host().ClearCalls();
    ClearLog();
    EXPECT_EQ(ViRazi::Instance().GetGameAge(), c.age);
    // This holds for the failing row as well: the host is asked once and there is no second try.
    EXPECT_EQ(Calls().size(), c.native ? 1u : 0u);
    EXPECT_EQ(Errors().size(), c.errors);
  }
}

TEST_F(FacadeTest, TheManagerIsMadeOnceWithAnAndroidAdapterThatTheFacadeAndRegistryReach) {
  MiniGameManager& manager = MiniGameManager::Instance();
  EXPECT_EQ(Lines(), (Strings{"=============1111111111", "初始化了MiniGameManager：Android"}));
  // The cast gives null if the manager holds another kind of adapter, and the assertion after it
  // stops the test before the pointer is used.
  auto* adapter = dynamic_cast<AndroidGame*>(manager.gameEnter.get());
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->javaClass, "") << "no handle before OnInit";
  adapter->OnInit();
  EXPECT_EQ(adapter->javaClass, "vid.odozar.ivezav.AdUdivad");

  EXPECT_EQ(&MiniGameManager::Instance(), &manager);
  EXPECT_EQ(&ViRazi::Instance().Ad(), adapter);
  // The log has not been cleared since the manager was made, so a count of two means that neither
  // the repeated Instance() nor OnInit nor the facade's Ad() added a line.
  EXPECT_EQ(Lines().size(), 2u) << "made once";

  // The automation driver's roots: "MiniGameManager.Instance", "ViRazi.Instance.Ad".
  const engine::FieldInfo* instance = MiniGameManager::StaticType().FindStaticField("Instance");
  ASSERT_NE(instance, nullptr);
  // A static field belongs to no object, so its target is asked for with null; the instance field
  // "Ad" below needs the facade object itself.
  EXPECT_EQ(instance->target(nullptr), &manager);
  const engine::FieldInfo* facade = ViRazi::StaticType().FindStaticField("Instance");
  ASSERT_NE(facade, nullptr);
  const engine::Object* vi = facade->target(nullptr);
  ASSERT_EQ(vi, &ViRazi::Instance());
  EXPECT_EQ(ViRazi::StaticType().FindField("Ad")->target(vi), adapter);

  engine::GameObject& field = engine::GameObject::Create("Name");
  manager.AddInputFieldComponent(&field);
  EXPECT_NE(field.GetComponent<MiniGameInputField>(), nullptr);
  manager.AddInputFieldComponent(nullptr);
  // The count runs from the start of the test, so the single error is the one for the null object
  // and the valid call before it logged none.
  EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace
