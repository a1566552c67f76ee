/*
 * Wires the consent panel and its reader, then loads the texts they show. Awake finds the parts,
 * attaches the listeners and reads the JSON into data; Start then applies the stored consent and
 * sets the opening state. The toggle handlers take their page from data each time they run, so
 * they show whatever the last successful ReadJson left there.
 */
#include "sdk/UserAgreement.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/reflect/Class.h"

TIPTOE_REFLECT(UserAgreement, engine::Behaviour) {
  t.field("Main", &UserAgreement::Main);
  t.field("UserBtn", &UserAgreement::UserBtn);
  t.field("PrivacyBtn", &UserAgreement::PrivacyBtn);
  t.field("FalseBtn", &UserAgreement::FalseBtn);
  t.field("TrueBtn", &UserAgreement::TrueBtn);
  t.field("Window", &UserAgreement::Window);
  RegisterReaderParts(t, false);
  t.field("isAgree", &UserAgreement::isAgree);
  t.field("data", &UserAgreement::data);
  t.method("Agree", &UserAgreement::Agree);
  t.method("OnUserToggle", &UserAgreement::OnUserToggle);
  t.method("OnPrivacyToggle", &UserAgreement::OnPrivacyToggle);
}

namespace {

constexpr const char* kAgreementOwner = "UserAgreement";
constexpr const char* kFile = "privacy.json";

}  // namespace

void UserAgreement::Awake() {
  const engine::Transform& root = transform();
  // The parts must be found before the listeners below are attached, since each listener is given
  // the pointer found here. Without Main the four buttons stay null.
  Main = FindPart(root, "Panel/Main", kAgreementOwner);
  if (Main) {
    const engine::Transform& main = Main->transform();
    UserBtn = FindPart<engine::Button>(main, "UserBtn", kAgreementOwner);
    PrivacyBtn = FindPart<engine::Button>(main, "PrivacyBtn", kAgreementOwner);
    FalseBtn = FindPart<engine::Button>(main, "FalseBtn", kAgreementOwner);
    TrueBtn = FindPart<engine::Button>(main, "TrueBtn", kAgreementOwner);
  }
  // Assigning through the base reference replaces just the reader parts inherited from
  // ZkPrivacyWindow; Main, Window and the buttons keep their values.
  Window = FindPart(root, "Panel/Window", kAgreementOwner);
  if (Window)
    static_cast<ZkPrivacyWindow&>(*this) = ZkPrivacyWindow::Find(Window->transform(), kAgreementOwner, false);
  Listen(TrueBtn.get(), [this] { Agree(); });
  Listen(FalseBtn.get(), [] { engine::Application::Quit(); });
  Listen(UserBtn.get(), [this] { OpenPage(user.get()); });
  Listen(PrivacyBtn.get(), [this] { OpenPage(privacy.get()); });
  Listen(Close.get(), [this] {
    if (Window) Window->SetActive(false);
  });
  if (user) user->onValueChanged.AddListener([this](bool on) { OnUserToggle(on); });
  if (privacy) privacy->onValueChanged.AddListener([this](bool on) { OnPrivacyToggle(on); });
  ReadJson();
}

void UserAgreement::Start() {
  // A missing key reads as 0, so a first run counts as not agreed.
  isAgree = engine::PlayerPrefs::GetInt(kKey, 0) == 1;
  if (isAgree) gameObject().SetActive(false);
  if (user) user->set_isOn(true);
  if (Window) Window->SetActive(false);
}

std::string UserAgreement::ReadData() {
  const std::filesystem::path path = engine::StreamingAssetsPath() / kFile;
  try {
    return engine::Assets::ReadText(path, path.string());
  } catch (const engine::ContentError&) {
    engine::Debug::LogError(std::string(kAgreementOwner) + ": cannot read " + path.string());
    return {};
  }
}

void UserAgreement::ReadJson() {
  const std::string text = ReadData();
  // An unreadable file was already logged by ReadData; an empty one ends here without a log line.
  if (text.empty()) return;
  try {
    // Parsing and filling work on a local record, so an exception in either leaves data as it was.
    // The values are passed by position: the game name comes before the address, unlike the order
    // of the constants in the class.
    ZkPrivacyData read = ZkPrivacyData::Parse(text, std::string("streaming/") + kFile);
    read.FillPlaceholders({CompanyName, Mail, GameName, Address});
    data = std::move(read);
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(e.what());
  }
}

void UserAgreement::Agree() {
  engine::PlayerPrefs::SetInt(kKey, 1);
  gameObject().SetActive(false);
}

void UserAgreement::OnUserToggle(bool on) {
  ZkPrivacyWindow::ShowPage(on, data.user, user_Title.get(), Content.get());
}

void UserAgreement::OnPrivacyToggle(bool on) {
  ZkPrivacyWindow::ShowPage(on, data.privacy, privacy_Title.get(), Content.get());
}

// Shows the window and selects the page's toggle; the page text is filled by the toggle handlers,
// not here.
void UserAgreement::OpenPage(engine::Toggle* page) {
  if (Window) Window->SetActive(true);
  if (page) page->set_isOn(true);
}
