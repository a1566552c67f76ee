// The panel base and the panel manager: showing and hiding with and without a canvas group, lookups
// under the root, the panels built on the canvas (and without a root the canvas lacks), the screen
// switches — what each closes, opens, raises and asks of the ad facade — the developer panels, and the
// tutorial filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventMgr.h"
#include "core/GameStartEvent.h"
#include "core/LeadOverEvent.h"
#include "game/ui/GameUiFixture.h"

namespace {

using game_ui_test::ActiveProbe;
using game_ui_test::GameUiTest;
using game_ui_test::SceneOptions;
using Names = std::vector<std::string>;

// Checks panels and screen switches by the traces they leave: the activations logged by
// ActiveProbe, the calls recorded by the host, and the events counted by the fixture's own
// handlers. Each test builds its own scene, with SceneOptions where it needs a canvas group, a
// missing root or the developer panels. The traces accumulate, so a test clears them after its
// preparation and before the step it measures. Handlers added to the event manager are removed at
// the end of the test that added them.
class PanelTest : public GameUiTest {
 protected:
  // Keeps the order of the calls but drops their arguments, so a comparison also fails on an extra
  // call or a changed order.
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (const auto& call : Calls())
      out.push_back(call.method);
    return out;
  }

 public:
  // Receives GameStartEvent.
  void OnGameStart(CommonEventArgs&) { ++game_starts_; }
  // Both counters just grow; a test sets them to 0 before the step it measures.
  int game_starts_ = 0;
  void OnLeadOver(CommonEventArgs&) { ++lead_overs_; }
  int lead_overs_ = 0;
};

TEST_F(PanelTest, WithACanvasGroupAPanelStaysActiveAndOnlyItsGroupChanges) {
  SceneOptions options;
  // One panel with a group and one without go through the same calls, so the two ways of hiding
  // can be compared side by side.
  options.withGroup = {"StartPanel"};
  BuildScene(options);
  engine::GameObject* grouped = panelRoot("StartPanel");
  auto* group = grouped->GetComponent<engine::CanvasGroup>();
  engine::GameObject* plain = panelRoot("LevelPanel");
  for (int round = 0; round < 2; ++round) {  // repeating a close or an open is harmless
    ui().StartPanel->OnClose();
    ui().LevelPanel->OnClose();
    EXPECT_TRUE(grouped->activeSelf());
    EXPECT_EQ(group->alpha(), 0);
    // The object stays active while closed, so besides being transparent it must stop taking
    // clicks meant for what lies beneath it.
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(ui().StartPanel->isOpen);
    EXPECT_FALSE(plain->activeSelf());
    EXPECT_FALSE(ui().LevelPanel->isOpen);
  }
  for (int round = 0; round < 2; ++round) {
    ui().StartPanel->OnOpen();
    ui().LevelPanel->OnOpen();
    EXPECT_TRUE(grouped->activeSelf());
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_TRUE(ui().StartPanel->isOpen);
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_TRUE(ui().LevelPanel->isOpen);
  }
  // Two closes and two opens leave a single Disable and a single Enable, because setting an object
  // to the state it already has triggers nothing. StartPanel is missing from the log since its
  // object is never deactivated.
  EXPECT_EQ(ActiveProbe::log, (Names{"LevelPanel.Disable", "LevelPanel.Enable"}));
}

TEST_F(PanelTest, FindPathLooksUnderTheRootAndOnTheRootItself) {
  BuildScene();
  UIPanelBase& panel = *ui().GameOverPanel;
  EXPECT_EQ(panel.FindPath("ReStartBtn"),
            &panelRoot("GameOverPanel")->transform().Find("ReStartBtn")->gameObject().transform());
  EXPECT_EQ(panel.FindPath("Nope"), nullptr);
  // With a type argument the lookup returns that component of the object found, not its transform.
  EXPECT_EQ(panel.FindPath<CommonButton>("TrunBtn"), button("GameOverPanel", "TrunBtn"));
  EXPECT_EQ(panel.FindPath<Common::ReferenceCollector>(""), panel.RC.get());
  EXPECT_EQ(panel.FindPath<CommonButton>(""), nullptr);
}

TEST_F(PanelTest, APanelRootTheCanvasLacksIsLoggedOnceAndThePanelStillWorks) {
  SceneOptions options;
  options.missing = {"GameVictoryPanel"};
  BuildScene(options);
  // The panel object exists even though its root does not; opening and closing it must therefore
  // work on isOpen without touching a transform.
  EXPECT_FALSE(ui().GameVictoryPanel->transform);
  ui().GameVictory();
  EXPECT_TRUE(ui().GameVictoryPanel->isOpen);
  ui().OpenLoadingPanel();
  EXPECT_FALSE(ui().GameVictoryPanel->isOpen);

  const auto errors = Errors();
  // Building, opening and closing have all happened by now, and together they may log the missing
  // root one time.
  EXPECT_EQ(std::count(errors.begin(), errors.end(), "UIMgr: the canvas has no panel \"GameVictoryPanel\""),
            1);
}

TEST_F(PanelTest, EveryScreenSwitchClosesThePanelsInOrderButNeverTheEditorPanel) {
  SceneOptions options;
  options.isOpenSetting = true;
  BuildScene(options);
  EXPECT_TRUE(ui().EditorPanel->isOpen);
  EXPECT_TRUE(ui().SettingPanel->isOpen);
  // Closing an inactive root logs nothing, so the roots are activated first to make each close
  // visible. The log is cleared afterwards because the activation itself writes to it.
  for (const std::string& name : game_ui_test::kPanelNames)
    panelRoot(name)->SetActive(true);
  ActiveProbe::log.clear();
  ui().OpenLevelPanel();
  // The target is closed along with the others and opened last, which is why LevelPanel appears
  // twice. EditorPanel does not appear at all.
  EXPECT_EQ(ActiveProbe::log,
            (Names{"LoadingPanel.Disable", "GamePanel.Disable", "StartPanel.Disable", "LevelPanel.Disable",
                   "GameOverPanel.Disable", "GameVictoryPanel.Disable", "SettingPanel.Disable",
                   "WindowPanel.Disable", "LeadPanel.Disable", "LevelPanel.Enable"}));
  EXPECT_TRUE(ui().EditorPanel->isOpen);
  EXPECT_FALSE(ui().SettingPanel->isOpen);
}

TEST_F(PanelTest, WithoutDeveloperModeBothDeveloperPanelsStartClosedAndTheOthersKeepTheirState) {
  BuildScene();
  EXPECT_FALSE(ui().EditorPanel->isOpen);
  EXPECT_FALSE(panelRoot("EditorPanel")->activeSelf());
  EXPECT_FALSE(panelRoot("SettingPanel")->activeSelf());
  EXPECT_TRUE(panelRoot("GamePanel")->activeSelf()) << "as authored until the first screen switch";
  // isOpen follows OnOpen and OnClose, not the root's active flag, so a root can be active while
  // its panel does not count as open.
  EXPECT_FALSE(ui().GamePanel->isOpen);
}

TEST_F(PanelTest, EachScreenSwitchOpensItsPanelAfterAnInterstitialRequest) {
  BuildScene();
  // The event manager is a shared instance that outlives this fixture. The removal at the end
  // binds the same object and method, so that no handler is left pointing at a destroyed test.
  EventMgr::Instance().AddListener(GameStartEvent::EventId,
                                   EventMgr::EventDelegate::Bind(this, &PanelTest::OnGameStart));
  struct Case {
    void (UIMgr::*open)();
    const char* panel;
    int gameStarts;
    Names calls;
  };
  // The interstitial request comes first in each row. Opening the game panel also raises the start
  // event once and hides the banner that the loading screen asks for.
  const Case cases[] = {
      {&UIMgr::OpenLoadingPanel, "LoadingPanel", 0, {"showOtherInter", "showBanner", "showVivoIcon"}},
      {&UIMgr::OpenLevelPanel, "LevelPanel", 0, {"showOtherInter"}},
      {&UIMgr::OpenGameStartPanel, "StartPanel", 0, {"showOtherInter"}},
      {&UIMgr::OpenGamePanel, "GamePanel", 1, {"showOtherInter", "gameEventLevelStart", "hideBanner"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    // The window and the tutorial are opened first so that the switch has something to close; the
    // calls are cleared after that, leaving just those of the switch.
    ui().OpenWindow(nullptr, "?", false);
    ui().OpenLeadPanel(leads_[0].get(), true);
    ASSERT_TRUE(ui().WindowPanel->isOpen);
    host().ClearCalls();
    game_starts_ = 0;
    (ui().*c.open)();
    EXPECT_TRUE(panelRoot(c.panel)->activeSelf());
    EXPECT_FALSE(ui().WindowPanel->isOpen);
    EXPECT_FALSE(ui().LeadPanel->isOpen);
    EXPECT_EQ(game_starts_, c.gameStarts);
    EXPECT_EQ(Methods(), c.calls);
  }
  EventMgr::Instance().RemoveListener(GameStartEvent::EventId,
                                      EventMgr::EventDelegate::Bind(this, &PanelTest::OnGameStart));
}

TEST_F(PanelTest, TheResultPanelsOpenOverTheGamePanel) {
  BuildScene();
  ui().OpenGamePanel();
  host().ClearCalls();
  ui().GameOver();
  ui().GameVictory();
  // Result panels ask for showInter, unlike the screen switches, which ask for showOtherInter.
  EXPECT_EQ(Methods(), (Names{"showInter", "showInter"}));
  // Neither result panel closes what is already open, so all three are open together here.
  EXPECT_TRUE(ui().GamePanel->isOpen);
  EXPECT_TRUE(ui().GameOverPanel->isOpen);
  EXPECT_TRUE(ui().GameVictoryPanel->isOpen);
}

TEST_F(PanelTest, TheTutorialOpensForOpeningStepsEvenEmptyButNotForMissingOrEmptyEndSteps) {
  BuildScene();
  EventMgr::Instance().AddListener(LeadOverEvent::EventId,
                                   EventMgr::EventDelegate::Bind(this, &PanelTest::OnLeadOver));
  LeadData empty;
  LeadData steps;
  // One default step is enough, as the filter depends on whether the list has entries.
  steps.GameStart.resize(1);
  steps.GameOver.resize(1);
  struct Case {
    LeadData* data;
    bool isGameStart;
    bool open;      // afterwards
    int leadOvers;  // an empty opening list opens, ends at once and says so
  };
  // Missing data never opens the tutorial. An empty ending list is refused, but an empty opening
  // list opens and raises the event within the same call, leaving the panel open. With a step
  // present the panel opens and no event follows yet.
  const Case cases[] = {{nullptr, true, false, 0}, {nullptr, false, false, 0}, {&empty, false, false, 0},
                        {&empty, true, false, 1},  {&steps, false, true, 0},   {&steps, true, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.data == &steps ? "steps"
                             : c.data         ? "empty"
                                              : "none") +
                 (c.isGameStart ? ", opening" : ", ending"));
    // Closes what the previous case may have left open. The counter is reset after the close, so
    // an event raised by closing would not be counted.
    ui().LeadPanel->OnClose();
    lead_overs_ = 0;
    ui().OpenLeadPanel(c.data, c.isGameStart);
    EXPECT_EQ(ui().LeadPanel->isOpen, c.open);
    EXPECT_EQ(lead_overs_, c.leadOvers);
  }
  EventMgr::Instance().RemoveListener(LeadOverEvent::EventId,
                                      EventMgr::EventDelegate::Bind(this, &PanelTest::OnLeadOver));
}

}  // namespace
