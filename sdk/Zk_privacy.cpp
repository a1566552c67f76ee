/*
 * Shows the user agreement or the privacy policy in a scrollable reader. Awake collects the parts,
 * connects the toggles and loads the texts; show then selects a page by setting the toggles, whose
 * change handlers fill in the content. The texts must therefore be loaded before show is called.
 */
#include "sdk/Zk_privacy.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/scene/World.h"
#include "sdk/ViRazi.h"
#include "sdk/ZkAdParams.h"

TIPTOE_REFLECT(Zk_privacy, engine::Behaviour) {
  t.field("Window", &Zk_privacy::Window);
  RegisterReaderParts(t, true);
  t.field("data", &Zk_privacy::data);
  t.method("show", &Zk_privacy::show);
  t.method("OnUserToggle", &Zk_privacy::OnUserToggle);
  t.method("OnPrivacyToggle", &Zk_privacy::OnPrivacyToggle);
}

namespace {

constexpr const char* kPrivacyOwner = "Zk_privacy";
constexpr const char* kTexts = "zk/cfg/privacy";

}  // namespace

void Zk_privacy::Awake() {
  Window = FindPart(transform(), "Panel/Window", kPrivacyOwner);
  // Assigning to the base part fills all the inherited fields at once. Without a window they are
  // left as they were, and the null checks below skip them.
  if (Window)
    static_cast<ZkPrivacyWindow&>(*this) = ZkPrivacyWindow::Find(Window->transform(), kPrivacyOwner);
  if (Close) Close->onClick.AddListener([this] { engine::World::Destroy(&gameObject()); });
  if (user) user->onValueChanged.AddListener([this](bool on) { OnUserToggle(on); });
  if (privacy) privacy->onValueChanged.AddListener([this](bool on) { OnPrivacyToggle(on); });
  ReadJson();
  if (user) user->gameObject().SetActive(ViRazi::Instance().canShowUser());
}

void Zk_privacy::show(const std::string& type) {
  // Any type other than "user" selects the privacy policy, including an empty or misspelt one.
  const bool user_page = type == "user";
  if (user) user->set_isOn(user_page);
  if (privacy) privacy->set_isOn(!user_page);
}

std::string Zk_privacy::ReadData() {
  const auto* texts = engine::Resources::Load<engine::TextAsset>(kTexts);
  // A missing resource becomes an empty text and is left to Parse.
  return texts ? texts->text : std::string();
}

void Zk_privacy::ReadJson() {
  try {
    ZkPrivacyData read = ZkPrivacyData::Parse(ReadData(), kTexts);
    const BaseParams& profile = ZkAdParams::getAdParams();
    // The values are matched by position to companyName, mail, gameName and address, so their
    // order must follow Publisher.
    read.FillPlaceholders({profile.ysCompanyName, profile.ysMail, profile.gameName, profile.ysAddress});
    // Assigned only once parsing and filling are done, so a ContentError leaves the previous data
    // untouched, never half-filled.
    data = std::move(read);
  } catch (const engine::ContentError& e) {
    engine::Debug::LogError(e.what());
  }
}

void Zk_privacy::OnUserToggle(bool on) {
  ZkPrivacyWindow::ShowPage(on, data.user, user_Title.get(), Content.get());
  // Only the toggle switched on writes the heading, so the result is the same whichever handler
  // runs first.
  if (on && titleText) titleText->text = "用户协议";
  ScrollToTop();
}

void Zk_privacy::OnPrivacyToggle(bool on) {
  ZkPrivacyWindow::ShowPage(on, data.privacy, privacy_Title.get(), Content.get());
  if (on && titleText) titleText->text = "隐私政策";
  ScrollToTop();
}

void Zk_privacy::ScrollToTop() {
  // Null when the content text was not found, or its transform is not a RectTransform.
  if (!tran_Content) return;
  // The template's viewport has its pivot at its top edge, where the content is anchored, so local and
  // anchored y agree there; both are written so that whichever the layout syncs from says "top".
  engine::Vector3 at = tran_Content->localPosition();
  at.y = 0;
  tran_Content->set_localPosition(at);
  tran_Content->set_anchoredPosition({tran_Content->anchoredPosition().x, 0});
  // Leftover scroll speed would otherwise carry the new page away from its top.
  if (scrollRect) scrollRect->StopMovement();
}
