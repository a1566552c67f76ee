// The launch scene as the application runs it: the real scene file, frame by frame, on to the real game
// scene. The splash timer counts frames, the compliance lines follow the store and the build profile, an
// oppo build without its texts never leaves, the consent dialog stands between the splash and the game
// where the store asks, and huawei and mi log in before the game scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LaunchTestSupport.h"
#include "engine/assets/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/AndroidGame.h"
#include "sdk/BaseParams.h"
#include "sdk/ZkFirstScene.h"
#include "sdk/Zk_authorize.h"

namespace {

using engine::PlayerPrefs;
using Strings = std::vector<std::string>;

// Sets the store flag, the stored consent and the build profile, loads the launch scene, steps
// frames and checks which scene is active, what the splash shows and what the adapter is asked.
// The setup must be done before the first frame, which already fills in the splash. In a store
// build the scene stays for 180 frames, and frame 181 leads to the game, the consent dialog or the
// adapter's login. A build without a store leaves on frame 1. The constant is the log line of an
// oppo build that lacks its texts.
constexpr const char* kMissingTexts = "是不是没添加软著 信息";

class LaunchSceneTest : public launch_test::LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    // The default rating for the tests here; the age icon test replaces it for each row.
    host().SetReturn("getGameAge", "12");
  }

  // The launch scene as the application starts it; no frame has run.
  ZkFirstScene& Launch() {
    ZkFirstScene::Initialize();
    auto* first = engine::World::Get().FindObjectOfType<ZkFirstScene>();
    // Throws because the function returns a reference, and the ASSERT macros work only in
    // functions that return void.
    if (!first) throw std::runtime_error("the launch scene has no ZkFirstScene");
    return *first;
  }
  // A failed ASSERT leaves only this helper and not the calling test.
  static void Consented() { ASSERT_TRUE(PlayerPrefs::SetString("_ZkPrivacyAgree_", "1")); }

  int Count(const std::string& line) const {
    int n = 0;
    // Adds 1 for each line equal to the whole text; a partial match does not count.
    for (const std::string& l : Lines())
      n += l == line;
    return n;
  }
};

// Records what the launch scene asks of the adapter, and in which scene; holds the login callbacks.
class RecordingAdapter : public AndroidGame {
 public:
  // Notes the scene before handing on to the real adapter, so the entry shows where the call came
  // from.
  void OnInit() override {
    calls.push_back("OnInit in " + engine::SceneManager::GetActiveScene().name());
    AndroidGame::OnInit();
  }
  void GetDeviceId() override { calls.push_back("GetDeviceId"); }
  // Keeps the callbacks instead of answering, which lets the test choose the outcome and its
  // moment.
  void Login(Callback success, Callback failed) override {
    calls.push_back("Login");
    loginSuccess = std::move(success);
    loginFailed = std::move(failed);
  }
  Strings calls;
  Callback loginSuccess, loginFailed;
};

TEST_F(LaunchSceneTest, TheSplashIsCountedInFixedFramesAndAPlainBuildGoesOnAtTheFirst) {
  struct Case {
    const char* store;
    bool* flag;
    int frames_on_splash;  // frames after which the launch scene is still there
  };
  const Case cases[] = {{"none", nullptr, 0},
                        {"vivo", &BaseZkConstant::IS_VIVO_GAME, 180},
                        {"qq", &BaseZkConstant::IS_QQ_GAME, 180}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store);
    ResetProcess();
    ASSERT_TRUE(PlayerPrefs::DeleteAll());
    if (c.flag) *c.flag = true;
    // Without stored consent the vivo and qq rows would end at the dialog instead of the game.
    Consented();
    // Held as a Ref, which turns false once the scene object is destroyed; a plain reference could
    // not be checked after the change of scene.
    engine::Ref<ZkFirstScene> first = &Launch();
    // The display rate does not matter: every frame is one sixtieth of the show time.
    for (int frame = 1; frame <= c.frames_on_splash; ++frame) {
      // Odd frames last 1/30 second and even ones 0.002. A timer adding up these times would pass
      // 3 seconds at frame 169, so staying until frame 180 shows that frames are counted.
      engine::Loop::RunFrame(frame % 2 ? 1.0 / 30 : 0.002);
      ASSERT_EQ(ActiveScene(), "ZkFirstScene") << "frame " << frame;
    }
    if (c.frames_on_splash > 0) {
      ASSERT_TRUE(first);
      EXPECT_EQ(first->needJkTime, 3.0f);
      // After 180 steps the sum is still below 3, so it takes one more frame to leave.
      EXPECT_LT(first->curTime, first->needJkTime);
    }
    RunFrames(1);
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_FALSE(first) << "the launch scene is gone";
    EXPECT_NE(engine::World::Get().FindPath("ViRazi"), nullptr) << "the receiver persists";
  }
}

// Only oppo replaces a missing code or rights holder with a prompt and then refuses to go on;
// other stores leave the line empty and may leave. The row with only a rights holder still cannot
// jump, so oppo needs both texts. The third line is empty when there is no code for it and never
// holds the scene back.
TEST_F(LaunchSceneTest, TheComplianceLinesFollowTheStoreAndTheProfile) {
  struct Case {
    const char* store;
    bool* flag;
    // Moved out when its row runs, which is why the table and the loop variable are not const.
    std::unique_ptr<BaseParams> profile;  // null: the store's own
    Strings lines;                        // softCode, softCompany, beiAnCode
    bool splash;
    bool canJump;
  };
  auto profile = [](std::string company, std::string softCode, std::string beiAnCode) {
    auto p = std::make_unique<BaseParams>();
    p->labelName = "tiptoe_test";
    p->company = std::move(company);
    p->softCode = std::move(softCode);
    p->beiAnCode = std::move(beiAnCode);
    return p;
  };
  const Strings authored = {"authored", "authored", "authored"};
  Case cases[] = {
      {"none", nullptr, nullptr, authored, false, true},
      {"vivo",
       &BaseZkConstant::IS_VIVO_GAME,
       nullptr,
       {"软著登记号：2024SR0518376", "著作权人：杭州踮脚尖网络科技有限公司", ""},
       true,
       true},
      {"oppo",
       &BaseZkConstant::IS_OPPO_GAME,
       nullptr,
       {"需要软著登记号：", "需要著作权人：", ""},
       true,
       false},
      {"oppo with a rights holder only",
       &BaseZkConstant::IS_OPPO_GAME,
       profile("某某公司", "", "京ICP备00001号"),
       {"需要软著登记号：", "著作权人：某某公司", "备案号：京ICP备00001号"},
       true,
       false},
      {"oppo with both",
       &BaseZkConstant::IS_OPPO_GAME,
       profile("某某公司", "2024SR1", ""),
       {"软著登记号：2024SR1", "著作权人：某某公司", ""},
       true,
       true},
      {"huawei", &BaseZkConstant::IS_HUAWEI_GAME, nullptr, {"", "", ""}, true, true},
      {"mi without a rights holder (only oppo requires it)",
       &BaseZkConstant::IS_MI_GAME,
       profile("", "2024SR2", ""),
       {"软著登记号：2024SR2", "", ""},
       true,
       true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.store);
    ResetProcess();
    if (c.flag) *c.flag = true;
    // Set after ResetProcess and before the launch, so the scene finds this profile in place of
    // the store's own.
    if (c.profile) ZkAdParams::_baseParams = std::move(c.profile);
    ZkFirstScene& first = Launch();
    for (engine::Text* line : {first.softCode.get(), first.softCompany.get(), first.beiAnCode.get()}) {
      ASSERT_NE(line, nullptr);
      // A marker written before the first frame: a line the scene failed to fill in would still
      // show it.
      line->text = "authored";
    }
    ClearLog();
    RunFrames(1);
    ASSERT_EQ(ActiveScene(), c.splash ? "ZkFirstScene" : "Game");
    // The launch scene is gone in this case, so first must not be used any more.
    if (!c.splash) continue;
    EXPECT_EQ((Strings{first.softCode->text, first.softCompany->text, first.beiAnCode->text}), c.lines);
    EXPECT_TRUE(first.title->activeSelf());
    EXPECT_TRUE(first.content->activeSelf());
    EXPECT_EQ(first.canJump, c.canJump);
    EXPECT_EQ(Count("age:12"), 1);
  }
}

TEST_F(LaunchSceneTest, AnOppoBuildWithoutItsTextsStaysOnTheSplashAndSaysSoOnce) {
  BaseZkConstant::IS_OPPO_GAME = true;
  // With consent already given, the dialog cannot be what keeps the scene from leaving.
  Consented();
  ZkFirstScene& first = Launch();
  // Well past the 181 frames a store build needs to leave.
  RunFrames(400);
  EXPECT_EQ(ActiveScene(), "ZkFirstScene");
  EXPECT_FALSE(first.canJump);
  // Below zero marks the timer as spent, so later frames do not fire it again.
  EXPECT_EQ(first.needJkTime, -1.0f) << "the timer fired, once";
  // Counted over all 400 frames; a message written on each frame would come out in the hundreds.
  EXPECT_EQ(Count(kMissingTexts), 6);
  EXPECT_EQ(first.softCode->text, "需要软著登记号：");
}

TEST_F(LaunchSceneTest, TheAgeIconShowsOnlyForAPositiveRatingWithAPicture) {
  struct Case {
    const char* age;
    const char* sprite;  // null: no picture, icon hidden
  };
  const Case cases[] = {{"12", "icon12"}, {"16", "icon16"}, {"8", "icon8"},
                        {"0", nullptr},   {"-3", nullptr},  {"7", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    ResetProcess();
    // A store flag keeps the splash up after the first frame, so the icon can still be looked at.
    BaseZkConstant::IS_VIVO_GAME = true;
    host().SetReturn("getGameAge", c.age);
    ZkFirstScene& first = Launch();
    ClearLog();
    RunFrames(1);
    EXPECT_EQ(Count(std::string("age:") + c.age), 1);
    ASSERT_NE(first.ageImg.get(), nullptr);
    EXPECT_EQ(first.ageImg->gameObject().activeSelf(), c.sprite != nullptr);
    if (c.sprite) {
      ASSERT_NE(first.ageImg->sprite.get(), nullptr);
      EXPECT_EQ(first.ageImg->sprite->name(), c.sprite);
    } else {
      EXPECT_EQ(first.ageImg->sprite.get(), nullptr);
    }
  }
  // A positive rating is looked up by name, icon plus the number, so 7 leads to a warning about a
  // picture that does not exist.
  EXPECT_EQ(Warnings(), (Strings{"Resources: no Sprite at \"zk/texture/icon7\""}));
}

TEST_F(LaunchSceneTest, HuaweiAndMiLogInBeforeTheGameSceneAndGoOnOnlyWhenItSucceeds) {
  struct Case {
    const char* store;
    bool* flag;
    bool login;
  };
  const Case cases[] = {{"huawei", &BaseZkConstant::IS_HUAWEI_GAME, true},
                        {"mi", &BaseZkConstant::IS_MI_GAME, true},
                        {"vivo", &BaseZkConstant::IS_VIVO_GAME, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.store);
    ResetProcess();
    *c.flag = true;
    Consented();
    auto adapter = std::make_unique<RecordingAdapter>();
    // Taken before the move below: the manager owns the adapter from then on, and this reference
    // lasts only as long as it keeps it.
    RecordingAdapter& recording = *adapter;
    MiniGameManager::Instance().gameEnter = std::move(adapter);
    Launch();
    RunFrames(180);
    // Drops what was recorded during the splash, so the lists below hold only the calls of the
    // frame that ends it.
    recording.calls.clear();
    RunFrames(1);
    if (!c.login) {
      EXPECT_EQ(recording.calls, (Strings{"OnInit in ZkFirstScene", "GetDeviceId"}));
      EXPECT_EQ(ActiveScene(), "Game");
      continue;
    }
    EXPECT_EQ(recording.calls, (Strings{"OnInit in ZkFirstScene", "GetDeviceId", "Login"}));
    EXPECT_EQ(ActiveScene(), "ZkFirstScene") << "waiting for the login";
    ASSERT_TRUE(recording.loginFailed);
    // Failure first and then success on the same request: the first must leave the scene alone,
    // the second loads the game at once, with no further frame.
    recording.loginFailed();
    EXPECT_EQ(ActiveScene(), "ZkFirstScene");
    ASSERT_TRUE(recording.loginSuccess);
    recording.loginSuccess();
    EXPECT_EQ(ActiveScene(), "Game");
  }
}

TEST_F(LaunchSceneTest, AStoreAsksForConsentAfterTheSplashAndAgreeingGoesOnIntoTheGame) {
  BaseZkConstant::IS_VIVO_GAME = true;
  Launch();
  // 180 frames on the splash and the one that ends it. No consent is stored, so the dialog opens
  // instead of the game.
  RunFrames(181);
  ASSERT_EQ(ActiveScene(), "ZkFirstScene");
  engine::GameObject* dialog = engine::World::Get().Find("authorize(Clone)");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->activeInHierarchy());
  RunFrames(30);
  EXPECT_EQ(ActiveScene(), "ZkFirstScene") << "the dialog waits for the player";

  // Refusing leaves the player on the confirmation page, where agreeing still goes on.
  Press(*dialog, "First/Main/FalseBtn");
  // Refusing a second time, now on the confirmation page, does not leave the scene either.
  Press(*dialog, "Confirm/Main/FalseBtn");
  EXPECT_EQ(ActiveScene(), "ZkFirstScene");
  Press(*dialog, "Confirm/Main/TrueBtn");
  EXPECT_EQ(ActiveScene(), "Game");
  EXPECT_EQ(PlayerPrefs::GetString("_ZkPrivacyAgree_"), "1");
  EXPECT_EQ(engine::World::Get().FindObjectOfType<Zk_authorize>(true), nullptr) << "gone with the scene";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(LaunchSceneTest, TheApplicationStartsInTheLaunchSceneWhateverSceneIsActive) {
  // Starts from another scene, so Initialize has to load the launch scene itself.
  engine::SceneManager::LoadScene("Game");
  ZkFirstScene& first = Launch();
  EXPECT_EQ(ActiveScene(), "ZkFirstScene");
  ZkFirstScene::Initialize();
  // The same address shows that the second Initialize kept the running scene; a reload would have
  // replaced the object.
  EXPECT_EQ(engine::World::Get().FindObjectOfType<ZkFirstScene>(), &first) << "not loaded again";
}

}  // namespace
