// Every screen of the game on the phone shapes from 9:16 to 9:21 with the simulated banner shown: the
// controls of the screen on top lie on the screen, clear of each other and of the banner, and a tap at
// each one's centre reaches it. And the back key from each screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/DesktopAdOverlay.h"
#include "core/LevelMgr.h"
#include "core/SettingMgr.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Toggle.h"
#include "game/play/PlaySupport.h"
#include "sdk/MiniGameBase.h"
#include "sdk/MiniGameManager.h"
#include "sdk/Zk_privacy.h"
#include "ui/UIMgr.h"

namespace play_test {
namespace {

using engine::Rect;

struct GameScreen {
  const char* name;
  std::function<void(PlayTest&)> open;
};

class ScreensTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    host().SetReturn("getGameAge", "12");
  }

  // The screens as the player reaches them, each from a freshly started title.
  static std::vector<GameScreen> Screens() {
    const auto level = [](PlayTest& t, bool play) { static_cast<ScreensTest&>(t).Enter(play); };
    return {
        {"title", [](PlayTest&) {}},
        {"level list", [](PlayTest&) { game().ChangeGameState(GameState::Level), Frame(); }},
        {"start card", [=](PlayTest& t) { level(t, false); }},
        {"tutorial",
         [=](PlayTest& t) {
           level(t, true);
           UIMgr::Instance().OpenLeadPanel(LevelMgr::Instance().GetLeadData(), true);
           Frame();
         }},
        {"game", [=](PlayTest& t) { level(t, true); }},
        {"return window",
         [=](PlayTest& t) {
           level(t, true);
           UIMgr::Instance().GamePanel->OnReturn();
           Frame();
         }},
        {"game over",
         [=](PlayTest& t) {
           level(t, true);
           game().ChangeGameState(GameState::Lose);
           Seconds(1.2);
         }},
        {"victory",
         [=](PlayTest& t) {
           level(t, true);
           game().ChangeGameState(GameState::Win);
           Seconds(1.2);
         }},
    };
  }

  void Enter(bool play) { EnterLevel(1, play); }

  // A fresh game on a screen of w×h pixels, on `screen`, with the banner shown.
  void Open(const GameScreen& screen, int w = 540, int h = 960) {
    if (overlay_) {
      overlay_.reset();
      TearDown();
      SetUp();
    }
    engine::Screen::SetVirtualSize(w, h);
    StartGame();
    overlay_ = std::make_unique<tiptoe::DesktopAdOverlay>();
    overlay_->ShowBanner();
    screen.open(*this);
    Frame();
  }

  // The pressable controls of the panel in front (the developer panels aside): active, interactable and
  // shown.
  static std::vector<engine::Selectable*> Controls() {
    engine::GameObject* canvas = engine::World::Get().FindPath("Canvas");
    EXPECT_NE(canvas, nullptr);
    if (!canvas) return {};
    engine::GameObject* front = nullptr;
    for (size_t i = 0; i < canvas->transform().childCount(); ++i) {
      engine::GameObject& panel = canvas->transform().GetChild(i)->gameObject();
      if (panel.name() == "SettingPanel" || panel.name() == "EditorPanel") continue;
      const engine::CanvasGroup::Effect e = engine::CanvasGroup::Of(panel);
      if (panel.activeInHierarchy() && e.alpha > 0 && e.blocksRaycasts) front = &panel;
    }
    std::vector<engine::Selectable*> out;
    if (!front) return out;
    for (engine::Selectable* s : front->GetComponentsInChildren<engine::Selectable>(false)) {
      const engine::CanvasGroup::Effect e = engine::CanvasGroup::Of(s->gameObject());
      if (s->enabled() && s->interactable() && e.alpha > 0 && e.blocksRaycasts && e.interactable)
        out.push_back(s);
    }
    return out;
  }

  static Rect RectOf(engine::Component& c) {
    return engine::RectLayout::ScreenRect(static_cast<engine::RectTransform&>(c.transform()));
  }
  // The part of a control that shows: its rectangle cut by every mask above it (a scrolled list's tiles
  // beyond the view are hidden, not overlapping what lies there).
  static Rect ShownRectOf(engine::Component& c) {
    Rect r = RectOf(c);
    for (engine::Transform* t = c.transform().parent(); t; t = t->parent()) {
      if (!t->gameObject().GetComponent<engine::RectMask2D>()) continue;
      const Rect m = engine::RectLayout::ScreenRect(static_cast<engine::RectTransform&>(*t));
      const float x0 = std::max(r.x, m.x), y0 = std::max(r.y, m.y);
      const float x1 = std::min(r.x + r.width, m.x + m.width), y1 = std::min(r.y + r.height, m.y + m.height);
      r = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return r;
  }
  static std::string Name(const engine::Component& c) {
    return c.transform().parent() ? c.transform().parent()->gameObject().name() + "/" + c.gameObject().name()
                                  : c.gameObject().name();
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kTouch = 0.5f;  // neighbours that share an edge do not overlap
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
           b.y + kTouch < a.y + a.height;
  }

  void TearDown() override {
    overlay_.reset();
    PlayTest::TearDown();
  }

  std::unique_ptr<tiptoe::DesktopAdOverlay> overlay_;
};

TEST_F(ScreensTest, ControlsLieOnTheScreenClearOfEachOtherAndOfTheBanner) {
  for (const auto& [w, h] : {std::pair{540, 960}, std::pair{540, 1170}, std::pair{540, 1260}}) {
    for (const GameScreen& screen : Screens()) {
      SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(w) + "x" + std::to_string(h));
      Open(screen, w, h);
      const Rect banner = RectOf(engine::World::Get().FindPath("AdOverlay/Banner")->transform());
      const std::vector<engine::Selectable*> controls = Controls();
      EXPECT_FALSE(controls.empty());
      for (size_t i = 0; i < controls.size(); ++i) {
        const Rect r = ShownRectOf(*controls[i]);
        if (r.width <= 0 || r.height <= 0) continue;  // scrolled out of view
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= w && r.y + r.height <= h)
            << Name(*controls[i]) << " leaves the screen";
        EXPECT_FALSE(Overlap(r, banner)) << Name(*controls[i]) << " lies under the banner";
        for (size_t j = 0; j < i; ++j)
          EXPECT_FALSE(Overlap(r, ShownRectOf(*controls[j])))
              << Name(*controls[i]) << " on " << Name(*controls[j]);
      }
    }
  }
}

// The tightest shape for the banner is 9:16: there the centred screens come nearest to the bottom.
TEST_F(ScreensTest, ATapAtEachControlsCentreReachesItWithTheBannerShown) {
  for (const GameScreen& screen : Screens()) {
    Open(screen);
    const size_t count = Controls().size();
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) Open(screen);
      engine::Selectable* control = Controls().at(i);
      SCOPED_TRACE(std::string(screen.name) + ": " + Name(*control));
      int reacted = 0;
      if (auto* button = dynamic_cast<engine::Button*>(control)) {
        button->onClick.AddListener([&reacted] { ++reacted; });
      } else if (auto* toggle = dynamic_cast<engine::Toggle*>(control)) {
        toggle->onValueChanged.AddListener([&reacted](bool) { ++reacted; });
      } else {
        ADD_FAILURE() << "a control this test cannot watch";
        continue;
      }
      const engine::Vector2 centre = RectOf(*control).center();
      Press(centre);
      Frame();
      Lift(centre);
      Frame(2);
      EXPECT_EQ(reacted, 1);
    }
  }
}

// The back key (Escape, or the phone's back button) closes what lies on top, else leaves the screen.
TEST_F(ScreensTest, BackClosesTheTopWindowOrTutorialStepElseLeavesTheScreen) {
  const auto back = [](const char* key = "escape") {
    engine::Input::InjectKey(key, true);
    Frame();
    engine::Input::InjectKey(key, false);
    Frame();
  };
  UIMgr* ui = nullptr;
  const auto info = [] { return SettingMgr::Instance().info.get(); };
  const auto window_says = [&ui](const std::string& text) {
    return ui->WindowPanel->isOpen && ui->WindowPanel->m_Info->text == text;
  };
  const std::vector<GameScreen> screens = Screens();
  const auto screen = [&](const char* name) -> const GameScreen& {
    for (const GameScreen& s : screens) {
      if (std::string(s.name) == name) return s;
    }
    throw std::logic_error(name);
  };

  Open(screen("title"));
  ui = &UIMgr::Instance();
  MiniGameManager::Instance().gameEnter->MiniGameBase::ShowPrivacy("privacy");  // the desktop's page
  back();
  EXPECT_EQ(engine::World::Get().FindObjectOfType<Zk_privacy>(), nullptr);
  EXPECT_FALSE(ui->WindowPanel->isOpen) << "the viewer took the key";
  back();
  EXPECT_TRUE(window_says(info()->QuitInfo));
  back("AC Back");  // the phone's key: the same path
  EXPECT_FALSE(ui->WindowPanel->isOpen);
  EXPECT_TRUE(ui->LoadingPanel->isOpen);

  Open(screen("level list"));
  ui = &UIMgr::Instance();
  back();
  EXPECT_TRUE(ui->LoadingPanel->isOpen);
  EXPECT_FALSE(ui->LevelPanel->isOpen);

  for (const char* name : {"start card", "game", "game over", "victory"}) {
    SCOPED_TRACE(name);
    Open(screen(name));
    ui = &UIMgr::Instance();
    // The win shows its end-of-level tutorial over the card: back goes through it first.
    for (int step = 0; step < 10 && ui->LeadPanel->isOpen; ++step)
      back();
    EXPECT_FALSE(ui->LeadPanel->isOpen);
    host().ClearCalls();
    back();
    EXPECT_TRUE(window_says(info()->RetrunInfo));
    ASSERT_FALSE(host().Calls().empty());
    EXPECT_EQ(host().Calls().front().method, "showInter");  // as the home button does
    back();
    EXPECT_FALSE(ui->WindowPanel->isOpen);
    EXPECT_FALSE(ui->LevelPanel->isOpen);
  }
  // Confirming what back opened leaves the level for the list.
  Open(screen("game"));
  ui = &UIMgr::Instance();
  back();
  ui->WindowPanel->m_Confirm->onClick.Invoke();
  Frame();
  EXPECT_TRUE(ui->LevelPanel->isOpen);

  Open(screen("tutorial"));
  ui = &UIMgr::Instance();
  const size_t steps = LevelMgr::Instance().GetLeadData()->GameStart.size();
  ASSERT_GT(steps, 0u);
  for (size_t i = 1; i < steps; ++i) {
    back();
    EXPECT_EQ(ui->LeadPanel->index, static_cast<int>(i));
  }
  back();  // the last step closes the tutorial, not the level
  EXPECT_FALSE(ui->LeadPanel->isOpen);
  EXPECT_FALSE(ui->WindowPanel->isOpen);
  EXPECT_TRUE(ui->GamePanel->isOpen);
}

}  // namespace
}  // namespace play_test
