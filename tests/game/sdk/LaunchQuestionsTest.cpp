// The launch and consent questions by store flag and stored consent, and the two consent templates:
// missing (a log line, nothing shown, no callback ever) and present (instantiated and handed their part).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AdsTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/Type.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "sdk/DefaultMiniGame.h"
#include "sdk/Zk_authorize.h"
#include "sdk/Zk_privacy.h"

namespace {

using engine::PlayerPrefs;
using Strings = std::vector<std::string>;

// Checks what the facade answers at launch from the store flags and the stored consent, and what
// opening the consent dialog or the in-game viewer does with and without their templates. Each
// test has its own preferences folder, while UseTemplates points the asset root at the real assets
// or at an empty folder. Flags, preferences, assets and the world are shared by the whole process,
// so tests and table rows put them into a known state before they ask anything.
class LaunchQuestionsTest : public ads_test::AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(prefs_.path()));
  }
  void TearDown() override {
    // Closed here because the folder in prefs_ goes only later, with the fixture's members.
    PlayerPrefs::Close();
    AdsTest::TearDown();
  }
  static void UseTemplates(bool present) {
    // Without this a template loaded under the previous root could still be found.
    engine::Assets::UnloadAll();
    engine::Assets::SetRoot(present ? std::filesystem::path(TIPTOE_ASSETS_DIR) : Empty().path());
  }
  static engine::platform_test::TempFolder& Empty() {
    // Made on first use and kept for the whole run, since the asset root goes on pointing at it
    // after a test ends.
    static engine::platform_test::TempFolder folder;
    return folder;
  }

  engine::platform_test::TempFolder prefs_;
};

TEST_F(LaunchQuestionsTest, StoreBuildsShowTheSplashLongerAndAskForConsentUntilItIsGiven) {
  struct Case {
    const char* store;
    bool* flag;  // null: no flag set
    float splash;
    bool user_agreement;
  };
  const Case cases[] = {
      {"none", nullptr, 0.001f, false},
      {"oppo", &BaseZkConstant::IS_OPPO_GAME, 3.0f, false},
      {"vivo", &BaseZkConstant::IS_VIVO_GAME, 3.0f, false},
      {"huawei", &BaseZkConstant::IS_HUAWEI_GAME, 3.0f, false},
      {"qq", &BaseZkConstant::IS_QQ_GAME, 3.0f, true},
      {"mi", &BaseZkConstant::IS_MI_GAME, 3.0f, false},
      {"tt (not a store of this game)", &BaseZkConstant::IS_TT_GAME, 0.001f, false},
  };
  struct Consent {
    const char* stored;  // null: no entry
    bool needed_in_a_store_build;
  };
  const Consent consents[] = {{nullptr, true}, {"", true}, {"1", false}, {"yes", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store);
    ResetProcess();
    // Cleared by hand for each row and once more after the loop, so the row that sets it cannot
    // affect what follows.
    BaseZkConstant::IS_TT_GAME = false;
    if (c.flag) *c.flag = true;
    BaseViRazi& facade = ViRazi::Instance();
    EXPECT_EQ(facade.GetJkShowTime(), c.splash);
    EXPECT_EQ(facade.canShowUser(), c.user_agreement);
    // The long splash marks exactly the stores that ask for consent, so the row needs no column
    // for it.
    const bool store_build = c.splash == 3.0f;
    for (const Consent& consent : consents) {
      SCOPED_TRACE(consent.stored ? consent.stored : "no entry");
      // Keeps "no entry" apart from an entry with empty text, and removes the value of the
      // previous round.
      ASSERT_TRUE(PlayerPrefs::DeleteAll());
      if (consent.stored) {
        ASSERT_TRUE(PlayerPrefs::SetString("_ZkPrivacyAgree_", consent.stored));
      }
      // Both conditions must hold. A vivo build with an empty entry asks; with "yes" it does not,
      // as "1" is not the only text that counts; a build without a store never asks, even with no
      // entry.
      EXPECT_EQ(facade.NeedShowAuthorize(), store_build && consent.needed_in_a_store_build);
    }
  }
  BaseZkConstant::IS_TT_GAME = false;
}

TEST_F(LaunchQuestionsTest, WithoutTheTemplatesNothingIsShownAndNoCallbackEverRuns) {
  UseTemplates(false);
  int runs = 0;
  ViRazi::Instance().ShowAuthorize([&] { ++runs; }, [&] { ++runs; });
  DefaultMiniGame adapter;
  adapter.ShowPrivacy("user");
  // One line from ShowAuthorize and one from ShowPrivacy, with the same text.
  EXPECT_EQ(Lines(), (Strings{"加载授权失败", "加载授权失败"}));
  EXPECT_TRUE(engine::World::Get().Roots().empty());
  // Neither callback stands in for the missing dialog, so a caller that goes on only from a
  // callback stays where it is.
  EXPECT_EQ(runs, 0);
}

TEST_F(LaunchQuestionsTest, TheConsentDialogIsInstantiatedWithTheCallersCallbacks) {
  UseTemplates(true);
  int agreed = 0, refused = 0;
  ViRazi::Instance().ShowAuthorize([&] { ++agreed; }, [&] { ++refused; });
  engine::GameObject* dialog = engine::World::Get().Find("authorize(Clone)");
  ASSERT_NE(dialog, nullptr);
  auto* authorize = dialog->GetComponent<Zk_authorize>();
  ASSERT_NE(authorize, nullptr);
  const engine::TypeInfo& type = Zk_authorize::StaticType();
  const auto* self = static_cast<const engine::Object*>(authorize);
  // A callback field reads as a boolean: true while it holds a function, false when it is empty,
  // as the second dialog shows.
  EXPECT_EQ(type.FindField("onAgreeAction")->get(self), true);
  EXPECT_EQ(type.FindField("onRefuseAction")->get(self), true);
  // Called directly, without a button, to show that each action reaches its own counter and the
  // two are not swapped.
  authorize->onAgreeAction();
  authorize->onRefuseAction();
  EXPECT_EQ(agreed, 1);
  EXPECT_EQ(refused, 1);
  EXPECT_TRUE(Lines().empty());

  // Opened again without callbacks (either may be absent), a second dialog holds none.
  ViRazi::Instance().ShowAuthorize(nullptr, nullptr);
  const auto dialogs = engine::World::Get().FindObjectsOfType(Zk_authorize::StaticType());
  // The first dialog is still in the world, and index 1 is taken as the newer one.
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(type.FindField("onAgreeAction")->get(static_cast<const engine::Object*>(dialogs[1])), false);
}

TEST_F(LaunchQuestionsTest, TheInGameViewerOpensOnTheAskedPage) {
  UseTemplates(true);
  DefaultMiniGame adapter;
  for (const char* type : {"user", "privacy"}) {
    SCOPED_TRACE(type);
    // Otherwise Find could return the viewer of the previous round.
    engine::World::Reset();
    adapter.ShowPrivacy(type);
    engine::GameObject* viewer = engine::World::Get().Find("privacy(Clone)");
    ASSERT_NE(viewer, nullptr);
    const auto* privacy = viewer->GetComponent<Zk_privacy>();
    ASSERT_NE(privacy, nullptr);
    ASSERT_TRUE(privacy->user && privacy->privacy);
    // Compared as std::string, because comparing the two char pointers would compare addresses.
    // Exactly one of the two pages is on.
    EXPECT_EQ(privacy->user->isOn(), std::string(type) == "user");
    EXPECT_EQ(privacy->privacy->isOn(), std::string(type) != "user");
  }
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
