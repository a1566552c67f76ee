// The consent dialogs on their real templates: the dialog's agree and refuse paths and what it shows once
// consent is stored, the agreement viewer's pages and texts, the self-contained agreement panel with its
// own key, the placeholder substitution and the agreement record's reading, and the input-field helper.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "LaunchTestSupport.h"
#include "core/GameContent.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "sdk/MiniGameInputField.h"
#include "sdk/UserAgreement.h"
#include "sdk/VivoParams.h"
#include "sdk/ZkPrivacyData.h"
#include "sdk/Zk_authorize.h"
#include "sdk/Zk_privacy.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using Strings = std::vector<std::string>;

// Must equal the key the dialog stores consent under (BaseZkConstant::KEY_PRIVACY_AGREE), since
// the tests write it themselves to stage earlier consent.
constexpr const char* kKey = "_ZkPrivacyAgree_";
const engine::Color kBlack{0, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

class ConsentTest : public launch_test::LaunchTest {
 protected:
  // The dialog as ShowAuthorize opens it, with callbacks that record into `events`.
  GameObject& Dialog() {
    // The event text is built while the callback runs, so it keeps what was stored at that moment;
    // this is how the tests see the order of callback and storing. The callbacks hold this
    // fixture, which has to outlive the dialog.
    ViRazi::Instance().ShowAuthorize([this] { events.push_back("agree, stored \"" + Stored() + "\""); },
                                     [this] { events.push_back("refuse after " + Last()); });
    // The opened copy is found by the template's name with "(Clone)" added. A copy left from an
    // earlier pass would be found under the same name, so loops destroy theirs before opening
    // another.
    GameObject* dialog = engine::World::Get().Find("authorize(Clone)");
    // A throw ends the test here; ASSERT macros need a function returning void.
    if (!dialog) throw std::runtime_error("no dialog");
    return *dialog;
  }
  static std::string Stored() { return PlayerPrefs::GetString(kKey, "<none>"); }
  // Read when the refuse callback runs, the newest plain log line shows what happened just before
  // it.
  std::string Last() const {
    const Strings lines = Lines();
    return lines.empty() ? "" : lines.back();
  }
  // Tests the parents too: a button that is active itself on a hidden page does not count as
  // shown.
  static bool Shown(const GameObject& root, const std::string& path) {
    return Part(root, path).activeInHierarchy();
  }
  static Zk_privacy& Viewer(const std::string& page) {
    GameObject& viewer = Open("zk/prefab/privacy");
    viewer.GetComponent<Zk_privacy>()->show(page);
    return *viewer.GetComponent<Zk_privacy>();
  }

  Strings events;
};

TEST_F(ConsentTest, AgreeingRunsTheCallbackThenStoresConsentAndHidesTheDialog) {
  for (const char* button : {"First/Main/TrueBtn", "Confirm/Main/TrueBtn"}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(PlayerPrefs::DeleteAll());
    events.clear();
    GameObject& dialog = Dialog();
    // The confirmation page appears after a first refusal, so its agree button needs that press
    // before it.
    if (std::string(button).starts_with("Confirm")) Press(dialog, "First/Main/FalseBtn");
    Press(dialog, button);
    EXPECT_EQ(events, (Strings{"agree, stored \"<none>\""}));
    EXPECT_EQ(Stored(), "1");
    EXPECT_TRUE(dialog.IsAlive()) << "hidden, not destroyed";
    EXPECT_FALSE(dialog.activeSelf());
    // Destroy takes effect at the end of the frame; without EndOfFrame the next pass could find
    // this dialog instead of its own.
    engine::World::Get().Destroy(&dialog);
    engine::World::Get().EndOfFrame();
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ConsentTest, RefusingAsksToExitThenRunsTheCallbackAndStaysOnTheConfirmationPage) {
  GameObject& dialog = Dialog();
  EXPECT_TRUE(Shown(dialog, "First/Main"));
  EXPECT_FALSE(Shown(dialog, "Confirm"));
  Press(dialog, "First/Main/FalseBtn");
  EXPECT_FALSE(Shown(dialog, "First"));
  EXPECT_TRUE(Shown(dialog, "Confirm/Main"));
  EXPECT_TRUE(events.empty()) << "the first refusal only asks again";

  Press(dialog, "Confirm/Main/FalseBtn");
  // The exit line is already the newest in the log when the callback runs, so the exit was asked
  // for first.
  EXPECT_EQ(events, (Strings{"refuse after 退出游戏需要实现"}));
  EXPECT_TRUE(dialog.activeSelf());
  EXPECT_TRUE(Shown(dialog, "Confirm/Main/TrueBtn"));
  EXPECT_FALSE(engine::Application::quitRequested()) << "the adapters only log the exit";
  EXPECT_EQ(Stored(), "<none>");
}

TEST_F(ConsentTest, OpenedAgainAfterConsentTheDialogOnlySaysSoAndCloses) {
  struct Case {
    const char* stored;  // null: nothing stored
    bool consented;
  };
  // Consent is a matter of non-empty text: a missing key and a stored "" both ask again, while "1"
  // and an unexpected longer text both count.
  const Case cases[] = {{nullptr, false}, {"", false}, {"1", true}, {"yes (an older version's)", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "nothing stored");
    ASSERT_TRUE(PlayerPrefs::DeleteAll());
    if (c.stored) {
      ASSERT_TRUE(PlayerPrefs::SetString(kKey, c.stored));
    }
    GameObject& dialog = Dialog();
    EXPECT_EQ(Shown(dialog, "First/Main/CloseBtn"), c.consented);
    EXPECT_EQ(Shown(dialog, "First/Main/TrueBtn"), !c.consented);
    EXPECT_EQ(Shown(dialog, "First/Main/FalseBtn"), !c.consented);
    const std::string tips = Part(dialog, "First/Main/tips").GetComponent<engine::Text>()->text;
    EXPECT_EQ(tips == "您已同意上述协议和政策中的全部内容", c.consented) << tips;
    // The Ref turns empty once the object is destroyed, so it can be tested after the frame, when
    // the plain reference may dangle.
    const engine::Ref<GameObject> alive(&dialog);
    Press(dialog, "First/Main/CloseBtn");  // does nothing while hidden
    engine::World::Get().EndOfFrame();
    EXPECT_EQ(static_cast<bool>(alive), !c.consented);
    if (alive) engine::World::DestroyImmediate(alive.get());
  }
  EXPECT_TRUE(events.empty());
}

TEST_F(ConsentTest, TheUserAgreementControlsShowOnlyInTheQQStore) {
  // The adapter needs its host handle, or showPrivacy would not be made at all.
  StartLikeTheLaunchScene();
  for (const bool qq : {false, true}) {
    SCOPED_TRACE(qq ? "qq" : "other stores");
    BaseZkConstant::IS_QQ_GAME = qq;
    host().ClearCalls();
    GameObject& dialog = Dialog();
    EXPECT_EQ(Shown(dialog, "First/Main/UserBtn"), qq);
    EXPECT_EQ(Shown(dialog, "First/Main/and"), qq);
    EXPECT_TRUE(Shown(dialog, "First/Main/PrivacyBtn"));
    // Pressed in both passes: with the button hidden the press must reach nothing, which leaves
    // "privacy" as the one page asked for outside QQ.
    Press(dialog, "First/Main/UserBtn");
    Press(dialog, "First/Main/PrivacyBtn");
    Strings pages;
    for (const engine::HostCall& call : Calls()) {
      if (call.method == "showPrivacy") pages.push_back(call.args.at(0));
    }
    EXPECT_EQ(pages, qq ? (Strings{"user", "privacy"}) : (Strings{"privacy"}));

    Zk_privacy& viewer = Viewer("user");
    EXPECT_EQ(viewer.user->gameObject().activeSelf(), qq);
    EXPECT_TRUE(viewer.user->isOn()) << "show(\"user\") turns it on even where it is hidden";
    EXPECT_EQ(viewer.titleText->text, "用户协议");
    engine::World::DestroyImmediate(&dialog);
    engine::World::DestroyImmediate(&viewer.gameObject());
  }
}

TEST_F(ConsentTest, TheViewerShowsThePageAskedForWithThePublisherPutInAndBackAtTheTop) {
  // Set before the first getAdParams, which fixes the profile. The vivo profile has real publisher
  // texts; with the default one's empty texts the searches below would succeed without proving
  // anything, as find("") matches at 0.
  BaseZkConstant::IS_VIVO_GAME = true;
  const BaseParams& profile = ZkAdParams::getAdParams();
  Zk_privacy& viewer = Viewer("privacy");
  ASSERT_TRUE(viewer.Content && viewer.tran_Content && viewer.scrollRect);
  EXPECT_EQ(viewer.titleText->text, "隐私政策");
  EXPECT_EQ(viewer.Content->text, viewer.data.privacy);
  EXPECT_EQ(viewer.privacy_Title->color, kBlack);
  EXPECT_FALSE(viewer.user->isOn());
  for (const std::string* value :
       {&profile.ysCompanyName, &profile.ysMail, &profile.gameName, &profile.ysAddress})
    EXPECT_NE(viewer.data.privacy.find(*value), std::string::npos) << *value;
  for (const char* word : {"companyName", "mail", "gameName", "address"})
    EXPECT_EQ(viewer.data.privacy.find(word), std::string::npos) << word;
  EXPECT_GT(viewer.tran_Content->sizeDelta().y, 800) << "the content is as tall as the page";

  // Scrolled down, then the other page: its text, its title, and the top again.
  engine::UI::SyncLayout();
  // Scrolls 400 down so that going back to the top can be seen; the ASSERT after it makes sure the
  // content did move.
  viewer.tran_Content->set_anchoredPosition({viewer.tran_Content->anchoredPosition().x, 400});
  engine::UI::SyncLayout();
  ASSERT_NE(viewer.tran_Content->localPosition().y, 0.0f);
  // Turning this toggle on switches the other off and runs the page change, with no frame needed
  // in between.
  viewer.user->set_isOn(true);
  EXPECT_EQ(viewer.Content->text, viewer.data.user);
  EXPECT_EQ(viewer.titleText->text, "用户协议");
  EXPECT_EQ(viewer.user_Title->color, kBlack);
  EXPECT_FALSE(viewer.privacy->isOn()) << "one page at a time";
  EXPECT_EQ(viewer.privacy_Title->color, kWhite);
  // Checked twice, at once and after a frame with a new layout, because a layout pass could put
  // the old position back.
  EXPECT_EQ(viewer.tran_Content->localPosition().y, 0.0f);
  RunFrames(1);
  engine::UI::SyncLayout();
  EXPECT_EQ(viewer.tran_Content->localPosition().y, 0.0f) << "the layout keeps it there";
  EXPECT_NE(viewer.data.user.find(profile.ysCompanyName), std::string::npos);

  Press(viewer.gameObject(), "Panel/Window/Close");
  RunFrames(1);
  EXPECT_EQ(engine::World::Get().Find("privacy(Clone)"), nullptr);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ConsentTest, PlaceholdersAreReplacedEverywhereInOrderAndOnlyCompanyNameInTheUserAgreement) {
  struct Case {
    const char* name;
    ZkPrivacyData::Publisher publisher;
    const char* user;
    const char* privacy;
    const char* user_after;
    const char* privacy_after;
  };
  const ZkPrivacyData::Publisher plain{"某公司", "a@b.cn", "踮脚尖", "某路1号"};
  const Case cases[] = {
      {"every occurrence", plain, "companyName与companyName", "companyName：mail，mail；gameName在address",
       "某公司与某公司", "某公司：a@b.cn，a@b.cn；踮脚尖在某路1号"},
      {"inside longer words, case-sensitive", plain, "", "email Mail MAIL hotmail", "",
       "ea@b.cn Mail MAIL hota@b.cn"},
      {"the user agreement keeps the other words", plain, "companyName mail gameName address", "",
       "某公司 mail gameName address", ""},
      {"empty values remove the words",
       {"", "", "", ""},
       "companyName！",
       "companyName mail gameName address",
       "！",
       "   "},
      {"inserted text is not searched again",
       {"mail", "mail@mail.cn", "gameName", "address"},
       "companyName",
       "companyName mail gameName address",
       "mail",
       "mail@mail.cn mail@mail.cn gameName address"},
      {"a company name with a placeholder in it meets the later words",
       {"Hotmail", "x@y.cn", "G", "A"},
       "companyName",
       "companyName",
       "Hotmail",
       "Hotx@y.cn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZkPrivacyData data;
    data.user = c.user;
    data.privacy = c.privacy;
    data.privacy2 = "companyName mail";
    data.FillPlaceholders(c.publisher);
    EXPECT_EQ(data.user, c.user_after);
    EXPECT_EQ(data.privacy, c.privacy_after);
    EXPECT_EQ(data.privacy2, "companyName mail") << "carried, never shown";
  }
}

TEST_F(ConsentTest, TheAgreementRecordIsReadByFieldNameAndABrokenOneNamesTheFault) {
  const ZkPrivacyData read = ZkPrivacyData::Parse(R"({"user": "u", "privacy": "p"})", "x.json");
  EXPECT_EQ(read.user, "u");
  EXPECT_EQ(read.privacy, "p");
  EXPECT_EQ(read.privacy2, "");
  struct Case {
    const char* text;
    const char* error;
  };
  // A wrong kind and an unknown field are named by their pointer; a record that is not an object,
  // cut short or empty is named by file.
  const Case cases[] = {{"{\"user\": 3}", "x.json: /user"},
                        {"{\"usr\": \"u\"}", "x.json: /usr"},
                        {"[\"u\"]", "x.json"},
                        {"{\"user\": ", "x.json: not JSON"},
                        {"", "x.json: not JSON"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ZkPrivacyData::Parse(c.text, "x.json");
      ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.error)) << e.what();
    }
  }
  // The game's two copies are one record.
  const auto* resource = engine::Resources::Load<engine::TextAsset>("zk/cfg/privacy");
  ASSERT_NE(resource, nullptr);
  // The record ships in two places, so an edit to one has to be made in the other.
  const auto* streaming = engine::Assets::Load<engine::TextAsset>("streaming/privacy.json");
  EXPECT_EQ(resource->text, streaming->text);
}

TEST_F(ConsentTest, TheAgreementPanelKeepsItsOwnIntegerKey) {
  struct Case {
    const char* name;
    void (*store)();
    bool agreed;
  };
  // Agreement here is the integer 1 and nothing else: 2, the text "1" and the dialog's own key all
  // leave the panel open. The lambdas capture nothing, so they convert to the plain function
  // pointer in store.
  const Case cases[] = {
      {"nothing stored", [] {}, false},
      {"1", [] { PlayerPrefs::SetInt("UserAgreement", 1); }, true},
      {"2", [] { PlayerPrefs::SetInt("UserAgreement", 2); }, false},
      {"the text \"1\"", [] { PlayerPrefs::SetString("UserAgreement", "1"); }, false},
      {"the dialog's consent only", [] { PlayerPrefs::SetString(kKey, "1"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(PlayerPrefs::DeleteAll());
    c.store();
    GameObject& panel = Open("zk/prefab/UserAgreement");
    auto* agreement = panel.GetComponent<UserAgreement>();
    RunFrames(1);
    EXPECT_EQ(agreement->isAgree, c.agreed);
    EXPECT_EQ(panel.activeSelf(), !c.agreed);
    EXPECT_TRUE(agreement->user->isOn());
    EXPECT_FALSE(agreement->Window->activeSelf());
    engine::World::DestroyImmediate(&panel);
  }

  ASSERT_TRUE(PlayerPrefs::DeleteAll());
  GameObject& panel = Open("zk/prefab/UserAgreement");
  auto* agreement = panel.GetComponent<UserAgreement>();
  RunFrames(1);
  Press(panel, "Panel/Main/PrivacyBtn");
  EXPECT_TRUE(agreement->Window->activeSelf());
  EXPECT_EQ(agreement->Content->text, agreement->data.privacy);
  // The panel fills its texts from its own constants, so its mail must turn up here.
  EXPECT_NE(agreement->data.privacy.find(UserAgreement::Mail), std::string::npos);
  Press(panel, "Panel/Main/UserBtn");
  EXPECT_EQ(agreement->Content->text, agreement->data.user);
  Press(panel, "Panel/Window/Close");
  EXPECT_FALSE(agreement->Window->activeSelf());
  Press(panel, "Panel/Main/TrueBtn");
  EXPECT_EQ(PlayerPrefs::GetInt("UserAgreement"), 1);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(Errors().empty());

  // Refusing here really ends the application.
  GameObject& again = Open("zk/prefab/UserAgreement");
  // This panel quits the application itself, unlike the dialog above, whose refusal goes through
  // the adapter and leaves quitRequested false.
  Press(again, "Panel/Main/FalseBtn");
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(ConsentTest, TheAgreementPanelNamesThePublisherAsTheVivoProfileDoes) {
  // Loaded directly, so no store flag is needed and no choice is made. The panel holds the four
  // texts as constants, and this keeps them equal to the profile file: a change of publisher has
  // to touch both.
  const auto vivo = LoadProfile(ZkAdParams::kVivoProfilePath, VivoParams::StaticType());
  EXPECT_EQ(UserAgreement::CompanyName, vivo->ysCompanyName);
  EXPECT_EQ(UserAgreement::Mail, vivo->ysMail);
  EXPECT_EQ(UserAgreement::Address, vivo->ysAddress);
  EXPECT_EQ(UserAgreement::GameName, vivo->gameName);
}

// On a phone-shaped screen every control of the two consent templates takes a press at its centre.
TEST_F(ConsentTest, EveryConsentControlTakesAPress) {
  BaseZkConstant::IS_QQ_GAME = true;  // every link shown
  GameObject& dialog = Dialog();
  GameObject& viewer = Open("zk/prefab/privacy");
  // Gives "it" when a press at the control's centre would land on it, "nothing" when the ray hits
  // nothing, and otherwise the name of what lies in the way, which then shows in the failure.
  const auto hits = [](GameObject& root, const std::string& path) {
    GameObject& control = Part(root, path);
    engine::UI::SyncLayout();
    const auto centre =
        engine::RectLayout::ScreenCenter(static_cast<engine::RectTransform&>(control.transform()));
    const engine::RaycastResult hit = engine::EventSystem::Raycast(centre);
    if (!hit.isValid()) return std::string("nothing");
    // The ray may land on a child such as a label, so the parents are walked until the control is
    // met.
    for (const engine::Transform* t = &hit.gameObject->transform(); t; t = t->parent()) {
      if (t == &control.transform()) return std::string("it");
    }
    return hit.gameObject->name();
  };
  // Hidden for the dialog's turn, since the viewer would cover its controls.
  viewer.SetActive(false);
  for (const char* path :
       {"First/Main/UserBtn", "First/Main/PrivacyBtn", "First/Main/FalseBtn", "First/Main/TrueBtn"})
    EXPECT_EQ(hits(dialog, path), "it") << path;
  Press(dialog, "First/Main/FalseBtn");
  for (const char* path : {"Confirm/Main/FalseBtn", "Confirm/Main/TrueBtn"})
    EXPECT_EQ(hits(dialog, path), "it") << path;
  viewer.SetActive(true);
  for (const char* path :
       {"Panel/Window/Close", "Panel/Window/user", "Panel/Window/privacy", "Panel/Window/Info"})
    EXPECT_EQ(hits(viewer, path), "it") << path << ": the viewer lies over the dialog";
}

// A content folder that is the game's but for one consent file, written as given.
class BrokenConsentContent {
 public:
  BrokenConsentContent(const std::string& file, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path assets = TIPTOE_ASSETS_DIR;
    const fs::path root = folder_.path();
    // Everything by link, except the folders on the way to the consent files.
    const auto link_all_but = [](const fs::path& from, const fs::path& to, const std::string& except) {
      fs::create_directories(to);
      for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
        if (entry.path().filename() != except)
          fs::create_directory_symlink(entry.path(), to / entry.path().filename());
      }
    };
    // Each call leaves out the one name that the next step makes as a real folder: resources, then
    // zk, then prefab.
    link_all_but(assets, root, "resources");
    link_all_but(assets / "resources", root / "resources", "zk");
    link_all_but(assets / "resources/zk", root / "resources/zk", "prefab");
    fs::copy(assets / "resources/zk/prefab", root / "resources/zk/prefab");
    // The cfg folder came in as a link to the game's own. remove drops the link and not its
    // target, and a real copy takes its place; writing through the link would change the shipped
    // file.
    fs::remove(root / "resources/zk/cfg");
    fs::copy(assets / "resources/zk/cfg", root / "resources/zk/cfg");
    std::ofstream(root / file, std::ios::trunc) << text;
  }
  const std::filesystem::path& root() const { return folder_.path(); }

 private:
  engine::platform_test::TempFolder folder_;
};

TEST_F(ConsentTest, ABrokenConsentFileStopsTheStartUpNamingTheFileAndThePlace) {
  struct Case {
    const char* file;
    const char* text;
    const char* error;
  };
  // One fault of each kind: a component type that does not exist ("Zk_authorise"), a file cut
  // short, and a field that holds a list where text belongs.
  const Case cases[] = {
      {"resources/zk/prefab/authorize.json",
       R"({"name": "authorize", "components": [{"type": "Zk_authorise"}]})",
       "resources/zk/prefab/authorize.json: /components/0/type"},
      {"resources/zk/prefab/privacy.json", "{\"name\": ", "resources/zk/prefab/privacy.json: not JSON"},
      {"resources/zk/cfg/privacy.json", R"({"user": "u", "privacy": ["p"]})",
       "resources/zk/cfg/privacy.json: /privacy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const BrokenConsentContent content(c.file, c.text);
    // Loaded assets and project settings are dropped with the root change, since anything kept
    // from the shipped content would hide the broken file.
    engine::Assets::UnloadAll();
    engine::Assets::SetRoot(content.root());
    engine::ProjectSettings::Set(nullptr);
    try {
      GameContent::Check();
      ADD_FAILURE() << "started";
    } catch (const engine::ContentError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.error)) << e.what();
    }
  }
  // The temporary folder is out of scope by now, so the root must go back before anything else is
  // read.
  engine::Assets::UnloadAll();
  engine::Assets::SetRoot(TIPTOE_ASSETS_DIR);
  engine::ProjectSettings::Set(nullptr);
  EXPECT_NO_THROW(GameContent::Check()) << "the game's own content passes";
}

TEST_F(ConsentTest, TheInputFieldHelperTakesTheFieldOnItsObject) {
  GameObject& with = engine::GameObject::Create("Name");
  auto& field = with.AddComponent<engine::InputField>();
  MiniGameManager::Instance().AddInputFieldComponent(&with);
  GameObject& without = engine::GameObject::Create("Plain");
  MiniGameManager::Instance().AddInputFieldComponent(&without);
  // One frame passes before the helpers are checked: "Name" has an InputField to take, while
  // "Plain" has none, keeps a null reference and logs the single error.
  RunFrames(1);
  EXPECT_EQ(with.GetComponent<MiniGameInputField>()->inputField.get(), &field);
  EXPECT_EQ(without.GetComponent<MiniGameInputField>()->inputField.get(), nullptr);
  EXPECT_EQ(Errors(), (Strings{"MiniGameInputField: no InputField on Plain"}));
}

}  // namespace
