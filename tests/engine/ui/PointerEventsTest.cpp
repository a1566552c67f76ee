// UI pointer events: the order of enter, exit, down, up and click, bubbling to the nearest handler, the
// click count window, and drags that take the press away from a button inside a scroll view.
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

class PointerEvents : public UITest {};

TEST_F(PointerEvents, SequencesAndBubbling) {
  // Panel (recorder) ⊃ Label (plain image, no handler); Other (recorder) beside it.
  GameObject& panel = Element("Panel", root(), {-100, 0}, {150, 150});
  AddImage(panel);
  panel.AddComponent<Recorder>();
  GameObject& label = Element("Label", panel.transform(), {0, 0}, {50, 50});
  AddImage(label);
  GameObject& other = Element("Other", root(), {100, 0}, {150, 150});
  AddImage(other);
  other.AddComponent<Recorder>();
  const Vector2 on_label = At(label), on_panel = At(panel) + Vector2(40, 40), on_other = At(other);

  struct Step {
    const char* name;
    std::function<void()> act;
    Lines expected;
  };
  const Step steps[] = {
      {"a press on a child without handlers goes to the parent",
       [&] { Down(on_label.x, on_label.y); },
       {"Panel.Enter", "Panel.Down"}},
      {"moving inside the parent is no exit", [&] { Move(on_panel.x, on_panel.y); }, {}},
      {"release over it: up, then click", [&] { Up(on_panel.x, on_panel.y); }, {"Panel.Up", "Panel.Click1"}},
      {"the mouse hovers on after the release: moving over sends exit and enter",
       [&] {
         engine::Input::InjectMouseMove(on_other.x, on_other.y);
         Frame();
       },
       {"Panel.Exit", "Other.Enter"}},
      {"released elsewhere: up to the pressed object, no click",
       [&] {
         Down(on_other.x, on_other.y);
         Move(on_label.x, on_label.y);
         Up(on_label.x, on_label.y);
       },
       {"Other.Down", "Other.Exit", "Panel.Enter", "Other.Up"}},
      {"a finger enters with its press and exits with its release",
       [&] {
         engine::Input::InjectPointer(3, engine::PointerAction::Down, on_other.x, on_other.y, true);
         Frame();
         engine::Input::InjectPointer(3, engine::PointerAction::Up, on_other.x, on_other.y, true);
         Frame();
       },
       {"Other.Enter", "Other.Down", "Other.Up", "Other.Click1", "Other.Exit"}},
      {"a finger that vanishes mid-press (input reset): up and exit, no click",
       [&] {
         engine::Input::InjectMouseMove(1, 1);  // the mouse out of the way first
         Frame();
         TakeLog();
         engine::Input::InjectPointer(3, engine::PointerAction::Down, on_other.x, on_other.y, true);
         Frame();
         engine::Input::Reset();
         Frame();
       },
       {"Other.Enter", "Other.Down", "Other.Up", "Other.Exit"}},
      {"so does the mouse's press, which then hovers on where the cursor is",
       [&] {
         Down(on_other.x, on_other.y);
         engine::Input::Reset();
         Frame();
         engine::Input::InjectMouseMove(on_label.x, on_label.y);
         Frame();
       },
       {"Other.Enter", "Other.Down", "Other.Up", "Other.Exit", "Panel.Enter"}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(TakeLog(), s.expected);
  }
}

TEST_F(PointerEvents, ClickCountWithinTheWindowOfRealTime) {
  GameObject& a = Element("A", root(), {-100, 0}, {100, 100});
  AddImage(a);
  a.AddComponent<Recorder>();
  GameObject& b = Element("B", root(), {100, 0}, {100, 100});
  AddImage(b);
  b.AddComponent<Recorder>();

  // Each press: which object, and how many frames (of 1/60 s) to wait before it. A tap is two frames.
  struct Press {
    GameObject* on;
    int wait_frames;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
    std::vector<int> counts;
  };
  const Case cases[] = {
      {"taps 10 frames apart count up", {{&a, 0}, {&a, 8}, {&a, 8}}, {1, 2, 3}},
      {"a pause past 0.3 s starts again", {{&a, 0}, {&a, 8}, {&a, 20}}, {1, 2, 1}},
      {"measured press to press: 17 frames after a tap is 0.3 s exactly, not within",
       {{&a, 0}, {&a, 16}},
       {1, 1}},
      {"one frame less is within", {{&a, 0}, {&a, 15}}, {1, 2}},
      {"a press elsewhere starts again", {{&a, 0}, {&b, 2}, {&a, 2}}, {1, 1, 1}},
      {"real time: a frozen game clock changes nothing", {{&a, 0}, {&a, 8}}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame(30);  // well apart from the previous case
    TakeLog();
    if (std::string(c.name).rfind("real time", 0) == 0) engine::Time::SetTimeScale(0);
    for (const Press& p : c.presses) {
      Frame(p.wait_frames);
      const Vector2 at = At(*p.on);
      Tap(at.x, at.y);
    }
    engine::Time::SetTimeScale(1);
    std::vector<int> counts;
    for (const std::string& line : TakeLog()) {
      const size_t k = line.find(".Click");
      if (k != std::string::npos) counts.push_back(std::stoi(line.substr(k + 6)));
    }
    EXPECT_EQ(counts, c.counts);
  }
}

TEST_F(PointerEvents, DragInsideAScrollViewTakesThePressFromTheButton) {
  // A vertical list: viewport (masked) 300×300, content 300×900 pinned to the top, a button in it.
  GameObject& view = Element("View", root(), {0, 0}, {300, 300});
  AddImage(view);
  view.AddComponent<engine::RectMask2D>();
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  GameObject& content = engine::UI::CreateElement("Content", view.transform());
  auto& crt = Rt(content);
  crt.set_anchorMin({0, 1});
  crt.set_anchorMax({1, 1});
  crt.set_pivot({0.5f, 1});
  crt.set_sizeDelta({0, 900});
  scroll.content = &crt;
  scroll.horizontal = false;
  scroll.inertia = false;
  content.AddComponent<Recorder>();
  content.AddComponent<DragRecorder>();
  GameObject& button_go = Element("Button", content.transform(), {0, 0}, {200, 120});
  Rt(button_go).set_anchorMin({0.5f, 1});
  Rt(button_go).set_anchorMax({0.5f, 1});
  Rt(button_go).set_anchoredPosition({0, -100});
  AddImage(button_go);
  auto& button = button_go.AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  button_go.AddComponent<Recorder>();
  Frame();

  const Vector2 start = At(button_go);
  Down(start.x, start.y);
  EXPECT_EQ(TakeLog(), (Lines{"Button.Enter", "Content.Enter", "Button.Down"}));
  // Below the threshold (10 units = 7.5 px): nothing moves yet.
  Move(start.x, start.y + 6);
  EXPECT_EQ(TakeLog(), Lines{});
  EXPECT_EQ(crt.anchoredPosition().y, 0);
  EXPECT_FALSE(scroll.dragging());
  // Past it: the drag goes to the nearest drag handler above the button (the content's recorder), and
  // the button hears up at once and loses its click.
  Move(start.x, start.y + 30);
  EXPECT_EQ(TakeLog(), (Lines{"Content.BeginDrag", "Button.Up", "Content.Drag"}));
  Up(start.x, start.y + 30);
  EXPECT_EQ(TakeLog(), (Lines{"Content.EndDrag"}));
  EXPECT_EQ(clicks, 0);

  // Without the content's own drag handler the drag bubbles up to the scroll view, which moves the
  // content with the pointer: 30 px up is 40 canvas units.
  content.GetComponent<DragRecorder>()->set_enabled(false);
  Frame(5);
  Down(start.x, start.y);
  Move(start.x, start.y + 15);
  EXPECT_TRUE(scroll.dragging());
  Move(start.x, start.y + 30);
  EXPECT_NEAR(crt.anchoredPosition().y, 20, 1e-3);  // from the point the drag began (15 px in)
  Up(start.x, start.y + 30);
  EXPECT_FALSE(scroll.dragging());
  EXPECT_EQ(clicks, 0);
  TakeLog();

  // A tap without movement still clicks.
  const Vector2 now = At(button_go);
  Tap(now.x, now.y);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
