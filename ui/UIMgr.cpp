/*
 * Builds the panels in Init and then passes requests between the game's states, the ad facade and
 * the panel objects. PanelRoot finds a canvas child and UIPanelBase::Create turns it into a wired
 * panel owned by a member. A screen opener asks for an ad, closes the panels through CloseAllPanel
 * and only then opens its own; result cards, the window and LeadPanel are laid over whatever is
 * open. Update polls the escape key, and Back picks its action from the panels' isOpen flags.
 */
#include "ui/UIMgr.h"

#include "core/AdMgr.h"
#include "core/EventMgr.h"
#include "core/GameMgr.h"
#include "core/GameStartEvent.h"
#include "core/LeadData.h"
#include "core/SettingMgr.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/reflect/Class.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "sdk/ViRazi.h"
#include "sdk/Zk_authorize.h"
#include "sdk/Zk_privacy.h"

TIPTOE_REFLECT(UIMgr, engine::Behaviour) {
  Common::ReflectSingleton(t);
  t.field("canvas", &UIMgr::canvas);
  t.field("GamePanel", &UIMgr::GamePanel);
  t.field("GameOverPanel", &UIMgr::GameOverPanel);
  t.field("GameVictoryPanel", &UIMgr::GameVictoryPanel);
  t.field("StartPanel", &UIMgr::StartPanel);
  t.field("SettingPanel", &UIMgr::SettingPanel);
  t.field("EditorPanel", &UIMgr::EditorPanel);
  t.field("LevelPanel", &UIMgr::LevelPanel);
  t.field("WindowPanel", &UIMgr::WindowPanel);
  t.field("LoadingPanel", &UIMgr::LoadingPanel);
  t.field("LeadPanel", &UIMgr::LeadPanel);
  t.method("OpenLoadingPanel", &UIMgr::OpenLoadingPanel);
  t.method("OpenLevelPanel", &UIMgr::OpenLevelPanel);
  t.method("OpenGameStartPanel", &UIMgr::OpenGameStartPanel);
  t.method("OpenGamePanel", &UIMgr::OpenGamePanel);
  t.method("GameOver", &UIMgr::GameOver);
  t.method("GameVictory", &UIMgr::GameVictory);
  // From outside the game there is no confirm action to pass: the window opens with none.
  t.method("OpenWindow",
           [](UIMgr& m, std::string text, bool isVideo) { m.OpenWindow(nullptr, text, isVideo); });
  t.method("CloseWindow", &UIMgr::CloseWindow);
  t.method("OpenLeadPanel", &UIMgr::OpenLeadPanel);
  t.method("SetSlider", &UIMgr::SetSlider);
  t.method("IsGameSliderFull", &UIMgr::IsGameSliderFull);
  t.method("ResetSlider", &UIMgr::ResetSlider);
  t.method("Back", &UIMgr::Back);
}

namespace {

// A panel not built yet is skipped, so a screen request that comes before Init opens nothing
// instead of dereferencing null. OnOpen is virtual, so the panel's own override runs.
template <class P>
void Open(const std::unique_ptr<P>& panel) {
  if (panel) panel->OnOpen();
}

template <class P>
void Close(const std::unique_ptr<P>& panel) {
  if (panel) panel->OnClose();
}

}  // namespace

UIMgr::UIMgr() = default;
UIMgr::~UIMgr() = default;

void UIMgr::Init() {
  MonoSingleton::Init();
  // Built in this order; each panel is fully wired (lookups, handlers) when Create returns.
  GamePanel = UIPanelBase::Create<::GamePanel>(PanelRoot("GamePanel"));
  // The leading :: names the panel class; inside UIMgr the plain name finds the member pointer,
  // which hides it.
  GameOverPanel = UIPanelBase::Create<::GameOverPanel>(PanelRoot("GameOverPanel"));
  GameVictoryPanel = UIPanelBase::Create<::GameVictoryPanel>(PanelRoot("GameVictoryPanel"));
  StartPanel = UIPanelBase::Create<::StartPanel>(PanelRoot("StartPanel"));
  SettingPanel = UIPanelBase::Create<::SettingPanel>(PanelRoot("SettingPanel"));
  EditorPanel = UIPanelBase::Create<::EditorPanel>(PanelRoot("EditorPanel"));
  LevelPanel = UIPanelBase::Create<::LevelPanel>(PanelRoot("LevelPanel"));
  WindowPanel = UIPanelBase::Create<::WindowPanel>(PanelRoot("WindowPanel"));
  LoadingPanel = UIPanelBase::Create<::LoadingPanel>(PanelRoot("LoadingPanel"));
  LeadPanel = UIPanelBase::Create<::LeadPanel>(PanelRoot("LeadPanel"));
  // Has to follow the construction above: with the pointers still null, Open and Close would do
  // nothing.
  InitPanelActive();
}

engine::Transform* UIMgr::PanelRoot(const std::string& name) const {
  engine::Canvas* root = canvas.get();
  engine::Transform* found = root ? root->transform().Find(name) : nullptr;
  if (!found) engine::Debug::LogError("UIMgr: the canvas has no panel \"" + name + "\"");
  return found;
}

// Both panels start in the same state, but they part at the first screen switch: CloseAllPanel
// closes the setting panel and leaves the editor panel as it is.
void UIMgr::InitPanelActive() {
  if (GameMgr::Instance().isOpenSetting) {
    Open(EditorPanel);
    Open(SettingPanel);
  } else {
    Close(EditorPanel);
    Close(SettingPanel);
  }
}

void UIMgr::Back() {
  // The publishing layer's pages lie over every screen: the agreement viewer closes as its close button
  // does, and the consent dialog waits for its answer.
  if (Zk_privacy* viewer = engine::World::Get().FindObjectOfType<Zk_privacy>()) {
    // Invoking the button's own click event runs whatever handlers it has. The return below
    // applies even without a button, so the key never reaches the panels under the viewer.
    if (viewer->Close) viewer->Close->onClick.Invoke();
    return;
  }
  if (engine::World::Get().FindObjectOfType<Zk_authorize>()) return;
  // Generic because each panel pointer has its own type; a panel that was not built counts as
  // closed.
  const auto open = [](const auto& panel) { return panel && panel->isOpen; };
  // Overlays are tested before screens because several panels can be open at once. With the window
  // over the game panel, the first press closes only the window; the next one reaches OnReturn.
  if (open(WindowPanel)) {
    CloseWindow();
  } else if (open(LeadPanel)) {
    LeadPanel->OnBtnClick();
  } else if (open(LevelPanel)) {
    GameMgr::Instance().ChangeGameState(GameState::Loading);
  } else if (open(GamePanel) || open(StartPanel) || open(GameOverPanel) || open(GameVictoryPanel)) {
    // The start and result cards also use the game panel's handler, so it is called even while the
    // game panel itself is closed.
    if (GamePanel) GamePanel->OnReturn();
  } else if (open(LoadingPanel)) {
    LoadingPanel->OnQuit();
  }
}

void UIMgr::Update() {
  // Handled before the panel updates, so they already see the screen that Back leaves.
  if (engine::Input::GetKeyDown("escape")) Back();
  // Whether open or not: the game panel's meter step decides itself whether play runs.
  if (GamePanel) GamePanel->OnUpdate();
  if (GameOverPanel) GameOverPanel->OnUpdate();
  if (GameVictoryPanel) GameVictoryPanel->OnUpdate();
  if (StartPanel) StartPanel->OnUpdate();
}

// OnClose runs on panels that are already closed too, and on the one about to be opened, so every
// override must tolerate a repeated close. Reopening the current screen is therefore a full close
// and open.
void UIMgr::CloseAllPanel() {
  // The editor panel survives every screen switch.
  Close(LoadingPanel);
  Close(GamePanel);
  Close(StartPanel);
  Close(LevelPanel);
  Close(GameOverPanel);
  Close(GameVictoryPanel);
  Close(SettingPanel);
  // This also drops the pending confirm action, so a question asked on the old screen cannot be
  // confirmed on the new one.
  Close(WindowPanel);
  Close(LeadPanel);
}

void UIMgr::OpenLoadingPanel() {
  AdMgr::Instance().ShowOtherInter();
  CloseAllPanel();
  Open(LoadingPanel);
  // The banner requested here is not touched by the level list or start card openers;
  // OpenGamePanel hides it.
  AdMgr::Instance().ShowBanner();
  AdMgr::Instance().ShowVivoIcon();
}

void UIMgr::OpenLevelPanel() {
  AdMgr::Instance().ShowOtherInter();
  CloseAllPanel();
  Open(LevelPanel);
}

void UIMgr::OpenGameStartPanel() {
  AdMgr::Instance().ShowOtherInter();
  CloseAllPanel();
  Open(StartPanel);
}

void UIMgr::OpenGamePanel() {
  AdMgr::Instance().ShowOtherInter();
  CloseAllPanel();
  Open(GamePanel);
  // Raised after the panel's OnOpen, so no listener hears of the start before the game panel has
  // opened.
  EventMgr::Instance().Fire(GameStartEvent::EventId, GameStartEvent());
  const engine::Ref<SettingData>& data = SettingMgr::Instance().Data;
  // Level 7 is reported as "7"; without setting data the report says "0".
  ViRazi::Instance().GameEventLevelStart(std::to_string(data ? data->Level : 0));
  AdMgr::Instance().HideBanner();
}

void UIMgr::GameOver() {
  AdMgr::Instance().ShowInterAd();
  Open(GameOverPanel);
}

void UIMgr::GameVictory() {
  AdMgr::Instance().ShowInterAd();
  Open(GameVictoryPanel);
}

// Calls the three-argument OnOpen rather than the Open helper, which would show the window without
// setting its action, text or mode.
void UIMgr::OpenWindow(std::function<void()> confirm, const std::string& text, bool isVideo) {
  if (WindowPanel) WindowPanel->OnOpen(std::move(confirm), text, isVideo);
}

void UIMgr::CloseWindow() {
  Close(WindowPanel);
}

void UIMgr::OpenLeadPanel(LeadData* data, bool isGameStart) {
  if (!data) return;
  // Only the end-of-level request is filtered: with isGameStart true, an empty GameOver list does
  // not stop the panel from opening.
  if (!isGameStart && data->GameOver.empty()) return;
  if (LeadPanel) LeadPanel->OnOpen(data, isGameStart);
}

void UIMgr::SetSlider(float value) {
  if (GamePanel) GamePanel->SetSliderValue(value);
}

bool UIMgr::IsGameSliderFull() {
  // A missing game panel reads as a meter that is not full.
  return GamePanel && GamePanel->IsSliderFull();
}

void UIMgr::ResetSlider() {
  if (GamePanel) GamePanel->ResetSlider();
}
