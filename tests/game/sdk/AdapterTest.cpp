// The ad manager and the adapters: each AdMgr operation (called by its registered name, as the automation
// driver does) reaching its host method, the Android adapter's other host calls and answers, its calls
// before OnInit, and what the base and the default adapter do on their own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AdsTestSupport.h"
#include "core/AdMgr.h"
#include "engine/reflect/Context.h"
#include "engine/reflect/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "sdk/AndroidGame.h"
#include "sdk/DefaultMiniGame.h"
#include "sdk/TestAAR.h"
#include "sdk/ViRaziUtil.h"

namespace {

using ads_test::HostCall;
using engine::Json;
using Strings = std::vector<std::string>;

// Calls the operation `name` of `self` through the registry with `args`.
Json CallRegistered(engine::Object& self, const std::string& name, Json args = Json::array()) {
  // Overloads share a name, so the argument count picks among them and the first match is invoked.
  // With no match the test is marked failed and null comes back, so a misspelt name in a table
  // shows up without ending the loop over its cases.
  for (const engine::MethodInfo* m : self.GetType().FindMethods(name)) {
    if (m->arity == args.size()) {
      engine::ImmediateContext ctx;
      return m->invoke(&self, args, ctx);
    }
  }
  ADD_FAILURE() << "no registered " << name << " taking " << args.size();
  return nullptr;
}

class AdapterTest : public ads_test::AdsTest {};

TEST_F(AdapterTest, EachAdManagerOperationReachesItsHostMethod) {
  StartLikeTheLaunchScene();
  AdMgr& ads = AdMgr::Instance();
  // StartLikeTheLaunchScene ends by clearing the log, so this single line comes from the first
  // Instance() call, which makes the manager. Fetching the manager earlier would lose it.
  EXPECT_EQ(Lines(), (Strings{"初始化广告组件！"}));
  struct Case {
    const char* operation;
    Json args;
    std::vector<HostCall> calls;
  };
  // Expected calls are compared as whole lists, so order and arguments count.
  // SetRewardVideo("unlockLv") must report gameEvent with reward_unlockLv first and then ask for
  // showVideo, while JumpLeisureSubject must leave the host untouched.
  const Case cases[] = {
      {"ShowInterAd", Json::array(), {{"showInter", {}}}},
      {"ShowOtherInter", Json::array(), {{"showOtherInter", {}}}},
      {"ShowBanner", Json::array(), {{"showBanner", {}}}},
      {"HideBanner", Json::array(), {{"hideBanner", {}}}},
      {"ShowVivoIcon", Json::array(), {{"showVivoIcon", {}}}},
      {"HideVivoIcon", Json::array(), {{"hideVivoIcon", {}}}},
      {"JumpLeisureSubject", Json::array(), {}},
      {"SetRewardVideo", Json::array({"unlockLv"}), {{"gameEvent", {"reward_unlockLv"}}, {"showVideo", {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    // Calls pile up in the recording host, so they are dropped before each case; the log is left
    // alone, which lets the two checks after the loop cover the whole table.
    host().ClearCalls();
    CallRegistered(ads, c.operation, c.args);
    EXPECT_EQ(Calls(), c.calls);
  }
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(AdapterTest, TheAndroidAdaptersOtherRequestsAndAnswers) {
  StartLikeTheLaunchScene();
  MiniGameBase& ad = ViRazi::Instance().Ad();
  struct Case {
    const char* operation;
    Json args;
    std::vector<HostCall> calls;
  };
  // The host's jumpLeisureSubject is reached by ShowGamePortal, not by the adapter method
  // JumpLeisureSubject, which is expected to make no call. An empty list here is a real
  // expectation: a new host call from Update or StartRecord fails the test.
  const Case cases[] = {
      {"ShowPrivacy", Json::array({"user"}), {{"showPrivacy", {"user"}}}},
      {"ShowPrivacy", Json::array({"privacy"}), {{"showPrivacy", {"privacy"}}}},
      {"ShowGamePortal", Json::array(), {{"jumpLeisureSubject", {}}}},
      {"ShowInterVideo", Json::array(), {{"showFullScreen", {}}}},
      {"DestroyBannerAD", Json::array(), {}},
      {"JumpLeisureSubject", Json::array(), {}},
      {"GetDeviceId", Json::array(), {}},
      {"StartRecord", Json::array(), {}},
      {"Update", Json::array(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation);
    host().ClearCalls();
    CallRegistered(ad, c.operation, c.args);
    EXPECT_EQ(Calls(), c.calls);
  }

  host().SetReturn("getNativePlatform", "vivo");
  EXPECT_EQ(ad.GetNativePlatform(), "vivo");
  // The game box needs exactly "oppo" or "vivo".
  for (const auto& [platform, box] : std::vector<std::pair<std::string, bool>>{{"oppo", true},
                                                                               {"vivo", true},
                                                                               {"OPPO", false},
                                                                               {"Vivo", false},
                                                                               {"oppo ", false},
                                                                               {"mi", false},
                                                                               {"", false}}) {
    SCOPED_TRACE(platform);
    // The answer changes on each pass over the same adapter, so SupportGameBox has to ask the host
    // anew; a remembered answer would still be true from "vivo" when "OPPO" comes.
    host().SetReturn("getNativePlatform", platform);
    EXPECT_EQ(ad.SupportGameBox(), box);
  }
}

TEST_F(AdapterTest, BeforeOnInitTheAndroidAdapterMakesNoHostCallAndSaysSo) {
  // InitPlatform alone makes the adapter but not its host handle, which is what OnInit adds;
  // StartLikeTheLaunchScene does both steps.
  ViRazi::Instance().InitPlatform({});
  // With "oppo" ready as the answer, a false from SupportGameBox can come only from the host not
  // being asked.
  host().SetReturn("getNativePlatform", "oppo");
  ClearLog();
  AdMgr::Instance().ShowBanner();
  EXPECT_FALSE(ViRazi::Instance().Ad().SupportGameBox());
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Warnings(), (Strings{"host call showBanner before OnInit: not made",
                                 "host call getNativePlatform before OnInit: not made"}));
  // The analytics route has its own handle from the start.
  ViRazi::Instance().GameEvent("reward_clear");
  EXPECT_EQ(Calls(), (std::vector<HostCall>{{"gameEvent", {"reward_clear"}}}));
}

TEST_F(AdapterTest, TheBaseSucceedsAtOnceAndTheDefaultAdapterOnlyLogs) {
  DefaultMiniGame adapter;
  // The counters tell which callback ran: Login and AddDesktop raise success to 2 and leave
  // failure at 0, then HasAddDesktop raises failure to 1 through its third callback and leaves the
  // first two alone.
  int success = 0, failure = 0;
  adapter.Login([&] { ++success; }, [&] { ++failure; });
  EXPECT_EQ(success, 1);
  adapter.AddDesktop([&] { ++success; }, [&] { ++failure; });
  EXPECT_EQ(success, 2);
  int can_add = 0, has_add = 0;
  adapter.HasAddDesktop([&] { ++can_add; }, [&] { ++has_add; }, [&] { ++failure; });
  EXPECT_EQ(failure, 1) << "only HasAddDesktop's failure runs";
  EXPECT_EQ(can_add + has_add, 0);
  adapter.Login(nullptr, nullptr);  // absent callbacks are fine
  adapter.HasAddDesktop(nullptr, nullptr, nullptr);
  adapter.AddDesktop(nullptr, nullptr);
  EXPECT_FALSE(adapter.SupportGameBox());
  EXPECT_EQ(adapter.GetNativePlatform(), "");
  EXPECT_EQ(adapter.GetGameAge(), 12);

  ClearLog();
  adapter.OnInit();
  adapter.ShowBannerAD();
  adapter.HideBannerAD();
  adapter.DestroyBannerAD();
  adapter.ShowNativeInterstitialAD([&] { ++success; }, [&] { ++success; });
  adapter.ShowOtherInterstitialAD(nullptr, nullptr);
  adapter.CreateToast("已解锁");
  adapter.ExitApplication();
  // Each call leaves one line, in call order. ShowNativeInterstitialAD is logged under the shorter
  // name ShowInterstitialAD, so the text does not match the method.
  EXPECT_EQ(Lines(), (Strings{"默认 OnInit", "默认 ShowBannerAD", "默认 HideBannerAD", "默认 DestroyBannerAD",
                              "默认 ShowInterstitialAD", "默认 ShowOtherInterstitialAD", "showToast:已解锁",
                              "退出游戏需要实现"}));
  EXPECT_EQ(success, 2) << "interstitial callbacks are not run";
  EXPECT_TRUE(Calls().empty());
}

// Three kinds of outcome share the "------" prefix: the answer "ok" gives "------ok", a method
// with no answer set gives the bare prefix, and so does the failing showBanner, which also logs
// the one error.
TEST_F(AdapterTest, TheDebugComponentLogsTheHostsAnswers) {
  auto& probe = engine::GameObject::Create("Debug").AddComponent<TestAAR>();
  host().SetReturn("showVideo", "ok");
  host().SetFailure("showBanner", engine::HostError::Kind::kMissingMethod);
  probe.ShowVideo();
  probe.ShowInter();
  probe.ShowBanner();
  EXPECT_EQ(Calls(), (std::vector<HostCall>{{"showVideo", {}}, {"showInter", {}}, {"showBanner", {}}}));
  EXPECT_EQ(Lines(), (Strings{"------ok", "------", "------"}));
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(AdapterTest, LabelSwitchesReadFalseAndDefaultsUntilTheConfigurationHandsThemOver) {
  AdMgr& ads = AdMgr::Instance();
  ClearLog();
  EXPECT_FALSE(ads.GetLabel("show_more"));
  EXPECT_EQ(ads.GetValue("retry", 3), 3);
  EXPECT_EQ(Lines(), (Strings{"show_more:::False"}));

  // Switches are integers and 1 alone reads as on; values are text parsed as decimal integers.
  // "-2" gives -2, a missing key gives the caller's default without a message, and "5x" gives the
  // default 3 with an error, since trailing characters are not accepted.
  ViRaziUtil::Instance().SetSwitches({{"on", 1}, {"off", 0}, {"two", 2}});
  ViRaziUtil::Instance().SetValues({{"retry", "5"}, {"neg", "-2"}, {"bad", "5x"}});
  ClearLog();
  EXPECT_TRUE(ads.GetLabel("on"));
  EXPECT_FALSE(ads.GetLabel("off"));
  EXPECT_FALSE(ads.GetLabel("two")) << "only the value 1 is on";
  EXPECT_FALSE(ads.GetLabel("absent"));
  EXPECT_EQ(Lines(), (Strings{"on:::True", "off:::False", "two:::False", "absent:::False"}));
  EXPECT_EQ(ads.GetValue("retry", 3), 5);
  EXPECT_EQ(ViRazi::Instance().gGN("neg", 3), -2);
  EXPECT_EQ(ads.GetValue("absent", 3), 3);
  EXPECT_EQ(ads.GetValue("bad", 3), 3);
  EXPECT_EQ(Errors(), (Strings{"label setting \"bad\" = \"5x\" is not a decimal integer; using 3"}));
}

TEST_F(AdapterTest, TheLabelConfigurationIsTheSceneObjectViRaziUtilKeptAcrossSceneLoads) {
  ViRaziUtil& util = ViRaziUtil::Instance();
  engine::GameObject* found = engine::World::Get().Find("_ViRaziUtil");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetComponent<ViRaziUtil>(), &util);
  EXPECT_EQ(found->scene(), &engine::World::Get().persistentScene());
  EXPECT_EQ(&ViRaziUtil::Instance(), &util) << "one instance while it lives";

  // The id is taken while the object lives, because DestroyImmediate leaves util and found
  // dangling. Ids are compared rather than addresses, since the new object could be placed where
  // the old one was.
  const int id = util.GetInstanceID();
  engine::World::DestroyImmediate(found);
  EXPECT_NE(ViRaziUtil::Instance().GetInstanceID(), id) << "a destroyed one is made again";
  EXPECT_NE(engine::World::Get().Find("_ViRaziUtil"), nullptr);
}

}  // namespace
