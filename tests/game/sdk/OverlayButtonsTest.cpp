// The overlay buttons: which placeholders ZkBtns gets dressed for each store and host answer, what each
// control does when pressed, the desktop question, and the asynchronous add-to-desktop button, including
// an answer that arrives after its placeholder is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/AndroidGame.h"
#include "sdk/ZkBtns.h"
#include "sdk/Zk_authorize.h"

namespace {

using ads_test::HostCall;
using engine::GameObject;
using Strings = std::vector<std::string>;

constexpr const char* kStartLine = "uuuuuuuuuuuuuuuuuuuuuuuuuu111111111111111111111";
constexpr const char* kNoMoreGames = "不是安卓oppo  apk或者qq不显示更多游戏";
constexpr const char* kNoPrivacy = "不需要显示隐私按钮";
constexpr const char* kNoDesktop = "不需要显示添加桌面按钮";

// An adapter whose desktop questions stay open until the test answers them, as a real store's would.
class DesktopAdapter : public AndroidGame {
 public:
  void HasAddDesktop(Callback can_add, Callback has_add, Callback on_fail) override {
    ++asked;
    canAdd = std::move(can_add);
    hasAdd = std::move(has_add);
    askFailed = std::move(on_fail);
  }
  void AddDesktop(Callback on_succ, Callback on_fail) override {
    ++adds;
    added = std::move(on_succ);
    addFailed = std::move(on_fail);
  }

  int asked = 0;
  int adds = 0;
  Callback canAdd, hasAdd, askFailed, added, addFailed;
};

// A panel with ZkBtns and its seven placeholders, as the editor lays them out.
struct Overlay {
  GameObject* panel = nullptr;
  GameObject* age = nullptr;
  GameObject* cancelAccount = nullptr;
  GameObject* moreGame = nullptr;
  GameObject* privacy = nullptr;
  GameObject* addDesktop = nullptr;
  GameObject* share = nullptr;
  GameObject* submsg = nullptr;
};

class OverlayButtonsTest : public ads_test::AdsTest {
 protected:
  // The host reports no age rating unless a test says otherwise.
  void SetUp() override {
    AdsTest::SetUp();
    host().SetReturn("getGameAge", "0");
  }

  // Makes the panel and runs the first frame, before which ZkBtns asks for its controls.
  static Overlay MakeOverlay() {
    Overlay o;
    o.panel = &GameObject::Create("LoadingPanel");
    auto place = [&o](const char* name) {
      GameObject& placeholder = GameObject::Create(name);
      placeholder.transform().SetParent(&o.panel->transform());
      return &placeholder;
    };
    o.age = place("BtnAge");
    o.cancelAccount = place("BtnCancelAccount");
    o.moreGame = place("BtnMoreGame");
    o.privacy = place("BtnPrivacy");
    o.addDesktop = place("BtnAddDesktop");
    o.share = place("BtnShare");
    o.submsg = place("BtnSubmsg");
    auto& btns = o.panel->AddComponent<ZkBtns>();
    btns.btnAge = o.age;
    btns.btnCancelAccount = o.cancelAccount;
    btns.btnMoreGame = o.moreGame;
    btns.btnPrivacy = o.privacy;
    btns.btnAddDesktop = o.addDesktop;
    btns.btnShare = o.share;
    btns.btnSubmsg = o.submsg;
    Frame();
    return o;
  }
  static void Frame() { engine::Loop::RunFrame(engine::Time::kFixedFrameDelta); }

  // The picture a placeholder was dressed with, or null when it was left empty.
  static const engine::Sprite* Picture(const GameObject& placeholder) {
    const auto* image = placeholder.GetComponent<engine::Image>();
    return image ? image->sprite.get() : nullptr;
  }
  static const engine::Sprite* Load(const std::string& path) {
    return engine::Resources::Load<engine::Sprite>(path);
  }
  static engine::Button* ButtonOf(const GameObject& placeholder) {
    return placeholder.GetComponent<engine::Button>();
  }

  DesktopAdapter& UseDesktopAdapter() {
    auto adapter = std::make_unique<DesktopAdapter>();
    DesktopAdapter& kept = *adapter;
    MiniGameManager::Instance().gameEnter = std::move(adapter);
    kept.OnInit();
    host().ClearCalls();
    ClearLog();
    return kept;
  }
};

TEST_F(OverlayButtonsTest, TheStoreAndTheHostDecideWhichPlaceholdersAreDressed) {
  enum Shown : unsigned { kNone = 0, kCancelAccount = 1, kMoreGame = 2, kPrivacy = 4 };
  struct Case {
    const char* name;
    bool* flag;            // the store, or null for a plain build
    bool launched;         // InitPlatform ran (the launch scene), so the build counts as native Android
    const char* platform;  // the host's "getNativePlatform"
    const char* age;       // the host's "getGameAge"
    int icon;              // the age icon's rating, 0 for none
    unsigned shown;        // the buttons
    Strings lines;
  };
  bool* const oppo = &BaseZkConstant::IS_OPPO_GAME;
  bool* const vivo = &BaseZkConstant::IS_VIVO_GAME;
  bool* const qq = &BaseZkConstant::IS_QQ_GAME;
  bool* const huawei = &BaseZkConstant::IS_HUAWEI_GAME;
  // What ZkBtns logs: the refusals of a plain build, of a store that asks the adapter about the desktop,
  // and of a build that has not been through the launch scene.
  const Strings plain = {kStartLine, kNoMoreGames, kNoDesktop};
  const Strings desktop = {kStartLine, kNoMoreGames};
  const Strings unlaunched = {kStartLine, kNoMoreGames, kNoPrivacy, kNoDesktop};
  const Case cases[] = {
      {"plain build", nullptr, true, "", "12", 12, kPrivacy, plain},
      {"no rating", nullptr, true, "", "0", 0, kPrivacy, plain},
      {"host says oppo", nullptr, true, "oppo", "16", 16, kMoreGame | kPrivacy, {kStartLine, kNoDesktop}},
      {"host says OPPO", nullptr, true, "OPPO", "8", 8, kPrivacy, plain},
      // The adapter's answer to the desktop question is "already there", so no button and no line.
      {"oppo store", oppo, true, "", "0", 0, kPrivacy, desktop},
      {"vivo store", vivo, true, "vivo", "-1", 0, kPrivacy, desktop},
      {"QQ store", qq, true, "", "0", 0, kPrivacy, desktop},
      {"huawei store", huawei, true, "", "12", 12, kCancelAccount | kPrivacy, plain},
      // Before the launch scene: not native, so the profile's rating and no privacy button.
      {"not launched", nullptr, false, "", "0", 12, kNone, unlaunched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProcess();
    if (c.flag) *c.flag = true;
    if (c.launched) ViRazi::Instance().InitPlatform({});
    MiniGameManager::Instance().gameEnter->OnInit();
    host().SetReturn("getNativePlatform", c.platform);
    host().SetReturn("getGameAge", c.age);
    host().ClearCalls();
    ClearLog();

    const Overlay o = MakeOverlay();

    EXPECT_EQ(ViRazi::Instance().NeedShowBtnAuthorize(), (c.shown & kPrivacy) != 0);
    EXPECT_EQ(ViRazi::Instance().NeedShowBtnAddDesktop(), ViRazi::Instance().needAddDesktopBtn());
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_TRUE(Errors().empty());
    // Asked in ZkBtns's order: the rating first, then the platform.
    std::vector<HostCall> asked = {{"getNativePlatform", {}}};
    if (c.launched) asked.insert(asked.begin(), {"getGameAge", {}});
    EXPECT_EQ(Calls(), asked);

    EXPECT_EQ(Picture(*o.age), c.icon ? Load("zk/texture/icon" + std::to_string(c.icon)) : nullptr);
    EXPECT_EQ(ButtonOf(*o.age), nullptr) << "the age icon is only a picture";
    if (c.icon) {
      EXPECT_FALSE(o.age->GetComponent<engine::Image>()->raycastTarget) << "it must not swallow touches";
    }
    struct Control {
      const GameObject* placeholder;
      bool shown;
      const char* picture;
    };
    const Control controls[] = {
        {o.cancelAccount, (c.shown & kCancelAccount) != 0, "zk/texture/btn_zhuxiao"},
        {o.moreGame, (c.shown & kMoreGame) != 0, "zk/texture/gengduo"},
        {o.privacy, (c.shown & kPrivacy) != 0, "zk/texture/btn_yinsixieyi"},
        {o.addDesktop, false, nullptr},
        {o.share, false, nullptr},
        {o.submsg, false, nullptr},
    };
    for (const Control& control : controls) {
      SCOPED_TRACE(control.placeholder->name());
      EXPECT_EQ(Picture(*control.placeholder), control.shown ? Load(control.picture) : nullptr);
      EXPECT_EQ(ButtonOf(*control.placeholder) != nullptr, control.shown);
      EXPECT_TRUE(control.placeholder->activeSelf());
    }
  }
}

TEST_F(OverlayButtonsTest, EachButtonDoesItsStoresActionWhenPressed) {
  struct Case {
    const char* name;
    bool* flag;
    const char* platform;
    GameObject* Overlay::*control;
    std::vector<HostCall> calls;
    Strings lines;
  };
  const Case cases[] = {
      {"privacy", nullptr, "", &Overlay::privacy, {{"showPrivacy", {"privacy"}}}, {}},
      {"more games", nullptr, "oppo", &Overlay::moreGame, {{"jumpLeisureSubject", {}}}, {}},
      {"cancel account", &BaseZkConstant::IS_HUAWEI_GAME, "", &Overlay::cancelAccount, {}, {"注释账号了"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProcess();
    if (c.flag) *c.flag = true;
    StartLikeTheLaunchScene();
    host().SetReturn("getNativePlatform", c.platform);
    const Overlay o = MakeOverlay();
    engine::Button* button = ButtonOf(*(o.*c.control));
    ASSERT_NE(button, nullptr);
    host().ClearCalls();
    ClearLog();
    button->Press();
    EXPECT_EQ(Calls(), c.calls);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_TRUE(Errors().empty());
  }
}

TEST_F(OverlayButtonsTest, InTheQqStoreThePrivacyButtonOpensTheConsentDialogInstead) {
  BaseZkConstant::IS_QQ_GAME = true;
  StartLikeTheLaunchScene();
  const Overlay o = MakeOverlay();
  ASSERT_NE(ButtonOf(*o.privacy), nullptr);
  host().ClearCalls();
  ButtonOf(*o.privacy)->Press();
  EXPECT_TRUE(Calls().empty()) << "the host's page is not opened";
  const auto dialogs = engine::World::Get().FindObjectsOfType(Zk_authorize::StaticType());
  ASSERT_EQ(dialogs.size(), 1u);
  auto* dialog = dynamic_cast<Zk_authorize*>(dialogs[0]);
  ASSERT_NE(dialog, nullptr);
  // Both answers are accepted and do nothing more: the consent flow itself is the dialog's.
  ASSERT_TRUE(dialog->onAgreeAction);
  ASSERT_TRUE(dialog->onRefuseAction);
  ClearLog();
  dialog->onAgreeAction();
  dialog->onRefuseAction();
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(Errors().empty());
}

TEST_F(OverlayButtonsTest, TheDesktopQuestionAsksTheAdapterOnlyInTheVivoAndOppoStores) {
  struct Case {
    const char* name;
    bool* flag;
    DesktopAdapter::Callback DesktopAdapter::*answer;  // null: answered without the adapter
    bool onDesktop;
  };
  const Case cases[] = {
      {"vivo, can add", &BaseZkConstant::IS_VIVO_GAME, &DesktopAdapter::canAdd, false},
      {"vivo, already added", &BaseZkConstant::IS_VIVO_GAME, &DesktopAdapter::hasAdd, true},
      {"oppo, cannot tell", &BaseZkConstant::IS_OPPO_GAME, &DesktopAdapter::askFailed, true},
      {"QQ", &BaseZkConstant::IS_QQ_GAME, nullptr, true},
      {"plain build", nullptr, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetProcess();
    if (c.flag) *c.flag = true;
    DesktopAdapter& adapter = UseDesktopAdapter();
    std::vector<bool> answers;
    ViRazi::Instance().hasDesktop([&answers](bool onDesktop) { answers.push_back(onDesktop); });
    if (c.answer) {
      EXPECT_EQ(adapter.asked, 1);
      EXPECT_TRUE(answers.empty()) << "not before the adapter answers";
      (adapter.*c.answer)();
    } else {
      EXPECT_EQ(adapter.asked, 0);
    }
    EXPECT_EQ(answers, std::vector<bool>{c.onDesktop});
  }

  // The adapters of this build cannot tell, so the answer is "already there".
  ResetProcess();
  BaseZkConstant::IS_VIVO_GAME = true;
  std::vector<bool> answers;
  ViRazi::Instance().hasDesktop([&answers](bool onDesktop) { answers.push_back(onDesktop); });
  EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(OverlayButtonsTest, TheAddToDesktopButtonComesWithTheAnswerAndHidesOnceAdded) {
  BaseZkConstant::IS_VIVO_GAME = true;
  StartLikeTheLaunchScene();
  DesktopAdapter& adapter = UseDesktopAdapter();
  const Overlay o = MakeOverlay();
  ASSERT_EQ(adapter.asked, 1);
  EXPECT_EQ(Picture(*o.addDesktop), nullptr) << "set-up is over, the answer is still to come";

  adapter.canAdd();
  EXPECT_EQ(Picture(*o.addDesktop), Load("zk/texture/btn_zhuomian"));
  engine::Button* button = ButtonOf(*o.addDesktop);
  ASSERT_NE(button, nullptr);

  // Refused: a toast, and the button stays for another try.
  button->Press();
  ASSERT_EQ(adapter.adds, 1);
  ClearLog();
  adapter.addFailed();
  EXPECT_EQ(Lines(), (Strings{"showToast:添加失败"}));
  EXPECT_TRUE(o.addDesktop->activeSelf());

  button->Press();
  ASSERT_EQ(adapter.adds, 2);
  adapter.added();
  EXPECT_FALSE(o.addDesktop->activeSelf());
  EXPECT_TRUE(o.panel->activeSelf()) << "only the button goes";
  EXPECT_TRUE(Errors().empty());
}

TEST_F(OverlayButtonsTest, AnAnswerAfterThePlaceholderIsGoneIsDropped) {
  BaseZkConstant::IS_OPPO_GAME = true;
  StartLikeTheLaunchScene();
  DesktopAdapter& adapter = UseDesktopAdapter();

  // The desktop question outlives the panel (a scene change, say).
  Overlay o = MakeOverlay();
  engine::World::Destroy(o.panel);
  Frame();
  ClearLog();
  adapter.canAdd();
  EXPECT_EQ(Warnings(),
            (Strings{"add-to-desktop: the answer came after its placeholder was destroyed; ignored"}));
  EXPECT_TRUE(Errors().empty());

  // And the add request outlives it too.
  o = MakeOverlay();
  adapter.canAdd();
  ASSERT_NE(ButtonOf(*o.addDesktop), nullptr);
  ButtonOf(*o.addDesktop)->Press();
  engine::World::Destroy(o.panel);
  Frame();
  adapter.added();
  adapter.addFailed();
  EXPECT_TRUE(Errors().empty());
}

TEST_F(OverlayButtonsTest, AnUnsetPlaceholderIsSkippedAndTheOthersAreStillDressed) {
  StartLikeTheLaunchScene();
  GameObject& panel = GameObject::Create("LoadingPanel");
  GameObject& privacy = GameObject::Create("BtnPrivacy");
  auto& btns = panel.AddComponent<ZkBtns>();
  btns.btnPrivacy = &privacy;
  Frame();
  EXPECT_EQ(Errors(),
            (Strings{"ZkBtns on \"LoadingPanel\": btnAge is not set; its control is skipped",
                     "ZkBtns on \"LoadingPanel\": btnCancelAccount is not set; its control is skipped",
                     "ZkBtns on \"LoadingPanel\": btnMoreGame is not set; its control is skipped",
                     "ZkBtns on \"LoadingPanel\": btnAddDesktop is not set; its control is skipped"}));
  EXPECT_NE(ButtonOf(privacy), nullptr);
  EXPECT_TRUE(Calls().empty()) << "nothing asked for controls that have no place";

  // Called directly (as the automation driver may), a missing placeholder is refused the same way.
  ClearLog();
  ViRazi::Instance().ShowPrivacyBtn(nullptr);
  EXPECT_EQ(Errors(), (Strings{"ShowPrivacyBtn: no placeholder given"}));
}

// A rating the game has no picture for shows nothing rather than a blank box, and says why.
TEST_F(OverlayButtonsTest, ARatingWithoutAPictureLeavesTheIconOut) {
  StartLikeTheLaunchScene();
  host().SetReturn("getGameAge", "7");
  const Overlay o = MakeOverlay();
  EXPECT_EQ(o.age->GetComponent<engine::Image>(), nullptr);
  EXPECT_EQ(Errors(), (Strings{"zk/texture/icon7: no such picture; \"BtnAge\" stays empty"}));
  EXPECT_NE(ButtonOf(*o.privacy), nullptr) << "the other controls are still dressed";
}

TEST_F(OverlayButtonsTest, TheOperationsAreRegisteredForTheDriver) {
  const engine::TypeInfo& type = ViRazi::StaticType();
  for (const char* name : {"ShowGameAge", "ShowCancelAccountBtn", "ShowMoreGameBtn", "ShowPrivacyBtn",
                           "ShowAddDesktopBtn", "ShowShareBtn", "ShowSubmsgBtn"}) {
    SCOPED_TRACE(name);
    const auto methods = type.FindMethods(name);
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(methods[0]->arity, 1u) << "the placeholder";
  }
  for (const char* name :
       {"NeedShowBtnAuthorize", "needAddDesktopBtn", "NeedShowBtnAddDesktop", "hasDesktop"}) {
    SCOPED_TRACE(name);
    const auto methods = type.FindMethods(name);
    ASSERT_EQ(methods.size(), 1u);
    EXPECT_EQ(methods[0]->arity, 0u);
  }
}

}  // namespace
