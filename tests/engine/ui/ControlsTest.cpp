// Controls: slider clamping and notifications, toggles, buttons under canvas groups, colour
// transitions, and the input field's validation and focus.
#include <nlohmann/json.hpp>

#include "engine/reflect/Context.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::Json;

// Writes a registered field the way content and the automation driver do.
void SetField(engine::Object& o, const std::string& field, const Json& value) {
  // An unknown field fails the test and leaves this helper before the null pointer is used; the
  // caller carries on.
  const engine::FieldInfo* f = o.GetType().FindField(field);
  ASSERT_NE(f, nullptr) << field;
  engine::ImmediateContext ctx;
  f->set(&o, value, ctx);
}
// Returns null JSON after recording the failure when the field is unknown, so a comparison in the
// caller still has a value to work with.
Json GetField(const engine::Object& o, const std::string& field) {
  const engine::FieldInfo* f = o.GetType().FindField(field);
  EXPECT_NE(f, nullptr) << field;
  return f ? f->get(&o) : Json();
}

class Controls : public UITest {};

// The rows run in order on one slider, and each starts from the value the previous one left. The
// NaN row expects no change because the slider already stands at 0, and the smaller range reports
// 0.5 because the slider stood at 1. Moving a row changes what the later ones should expect.
TEST_F(Controls, SliderClampsEveryWriteAndReportsChanges) {
  GameObject& go = Element("Slider", root(), {0, 0}, {400, 40});
  auto& slider = go.AddComponent<engine::Slider>();
  std::vector<float> changes;
  slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  struct Write {
    const char* name;
    std::function<void()> act;
    float value;
    // The notifications from this step alone, in order; the loop empties the shared list before
    // each step.
    std::vector<float> changes;
  };
  const Write writes[] = {
      {"inside the range", [&] { slider.set_value(0.25f); }, 0.25f, {0.25f}},
      {"the same value again: no change", [&] { slider.set_value(0.25f); }, 0.25f, {}},
      {"above the range", [&] { slider.set_value(1.7f); }, 1.0f, {1.0f}},
      {"above again: clamped to the same, no change", [&] { slider.set_value(3); }, 1.0f, {}},
      {"below", [&] { slider.set_value(-0.5f); }, 0.0f, {0.0f}},
      {"not a number counts as the bottom", [&] { slider.set_value(NAN); }, 0.0f, {}},
      {"through the registry, as the driver writes", [&] { SetField(slider, "value", 2.5); }, 1.0f, {1.0f}},
      {"a smaller range re-clamps", [&] { slider.set_maxValue(0.5f); }, 0.5f, {0.5f}},
      {"without notify", [&] { slider.SetValueWithoutNotify(0.1f); }, 0.1f, {}},
      {"whole numbers round",
       [&] {
         // The value is 0.1 at this point and the wider range leaves it alone. Turning on whole
         // numbers rounds it to 0, which is the first notification; 6.6 then rounds to 7, the
         // second.
         slider.set_maxValue(10);
         slider.set_wholeNumbers(true);
         slider.set_value(6.6f);
       },
       7.0f,
       {0.0f, 7.0f}},
  };
  for (const Write& w : writes) {
    SCOPED_TRACE(w.name);
    changes.clear();
    w.act();
    EXPECT_FLOAT_EQ(slider.value(), w.value);
    EXPECT_EQ(changes, w.changes);
  }
  EXPECT_EQ(GetField(slider, "value"), 7.0);
}

TEST_F(Controls, SliderDrivesItsFillAndFollowsThePointer) {
  // Slider 400×40 at the centre; the fill area stretches over it, the fill inside.
  GameObject& go = Element("Slider", root(), {0, 0}, {400, 40});
  AddImage(go);
  GameObject& area = engine::UI::CreateElement("Fill Area", go.transform());
  Rt(area).set_anchorMin({0, 0});
  Rt(area).set_anchorMax({1, 1});
  Rt(area).set_sizeDelta({0, 0});
  GameObject& fill = engine::UI::CreateElement("Fill", area.transform());
  // With no size of its own the fill is exactly as large as its anchors span. At 0.3 that is 120
  // of the 400 units, or 90 pixels at the 0.75 scale.
  Rt(fill).set_sizeDelta({0, 0});
  auto& slider = go.AddComponent<engine::Slider>();
  slider.fillRect = &Rt(fill);
  slider.set_value(0.3f);
  EXPECT_EQ(Rt(fill).anchorMin(), Vector2(0, 0));
  EXPECT_EQ(Rt(fill).anchorMax(), Vector2(0.3f, 1));
  EXPECT_NEAR(engine::RectLayout::ScreenRect(Rt(fill)).width, 0.3f * 400 * 0.75f, 1e-3);

  // A press at three quarters of the track sets 0.75 at once; dragging follows with no threshold.
  const Vector2 left = Vector2(270, 480) - Vector2(150, 0);  // the track's left end in pixels
  // The track is 300 pixels wide, from x = 120 to 420, so this press lands at 345.
  Down(left.x + 0.75f * 300, 480);
  EXPECT_NEAR(slider.value(), 0.75f, 1e-4);
  // Three of 300 pixels are one hundredth of the range, so even this small a move has to show in
  // the value.
  Move(left.x + 0.75f * 300 + 3, 480);
  EXPECT_NEAR(slider.value(), 0.76f, 1e-4);
  // This is x = 520, which is 100 pixels beyond the track. The drag still belongs to the slider
  // and the value stops at the maximum.
  Move(left.x + 400, 480);  // past the end
  EXPECT_FLOAT_EQ(slider.value(), 1.0f);
  Up(left.x + 400, 480);

  // In this direction the fill hangs from the right end: a value of 0.25 spans the anchors from 1
  // - 0.25 = 0.75 to 1.
  slider.set_direction(engine::Slider::Direction::RightToLeft);
  slider.set_value(0.25f);
  EXPECT_EQ(Rt(fill).anchorMin(), Vector2(0.75f, 0));
  EXPECT_EQ(Rt(fill).anchorMax(), Vector2(1, 1));
}

TEST_F(Controls, ToggleNotifiesOnlyOnChanges) {
  GameObject& go = Element("Toggle", root(), {0, 0}, {100, 100});
  AddImage(go);
  GameObject& check = Element("Check", go.transform(), {0, 0}, {50, 50});
  auto& mark = AddImage(check);
  auto& toggle = go.AddComponent<engine::Toggle>();
  toggle.graphic = &mark;
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });

  // Puts the toggle in a known off state without adding to the list, so the later counts start
  // from nothing.
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(mark.tint().a, 0.0f);  // the checkmark hides
  toggle.set_isOn(false);
  EXPECT_TRUE(changes.empty());
  // An element at offset (0, 0) on the 540×960 screen has its centre here.
  Tap(270, 480);
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(mark.tint().a, 1.0f);
  Tap(270, 480);
  // The taps switched the toggle on and off again. A write through the registry notifies like any
  // other change, which gives the third entry.
  SetField(toggle, "isOn", true);
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(mark.color.a, 1.0f);  // the authored colour is untouched
}

// Radio buttons: one chosen at a time, the others switched off before the chosen one's listeners run; a
// click on the chosen one keeps it unless the group allows none.
TEST_F(Controls, ToggleGroupKeepsOneChoice) {
  GameObject& box = Element("Choices", root(), {0, 0}, {540, 100});
  auto& group = box.AddComponent<engine::ToggleGroup>();
  std::vector<std::string> changes;
  std::vector<engine::Toggle*> toggles;
  for (int i = 0; i < 3; ++i) {
    // The offsets of -180, 0 and 180 units become 135 pixels a step at the 0.75 scale, so the
    // three centres stand at x = 135, 270 and 405.
    GameObject& go =
        Element("Choice" + std::to_string(i), box.transform(), {-180.0f + 180 * i, 0}, {100, 100});
    AddImage(go);
    auto& toggle = go.AddComponent<engine::Toggle>();
    // The first choice is made before the toggle joins the group and has a listener, so the group
    // starts with exactly one toggle on and an empty list.
    toggle.SetIsOnWithoutNotify(i == 0);
    toggle.group = &group;
    // The index is copied because the loop variable is gone when a listener runs. All three
    // listeners append to one list, which is what makes their order visible.
    toggle.onValueChanged.AddListener(
        [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? " on" : " off")); });
    toggles.push_back(&toggle);
  }
  Tap(270, 480);  // the middle one (the canvas shows at 0.75 scale)
  EXPECT_EQ(changes, (std::vector<std::string>{"0 off", "1 on"}));
  Tap(270, 480);
  EXPECT_TRUE(toggles[1]->isOn()) << "the chosen one stays chosen";
  // Skipping the notification does not skip the group's rule: the middle toggle still goes off,
  // and neither of the two reports it.
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_FALSE(toggles[1]->isOn());
  EXPECT_EQ(changes.size(), 2u) << "quietly, as asked";

  group.allowSwitchOff = true;
  Tap(405, 480);  // the right one, chosen
  EXPECT_FALSE(group.AnyTogglesOn());
  toggles[0]->group = nullptr;  // leaves the group
  toggles[0]->set_isOn(true);
  // If the first toggle still belonged to the group, choosing this one would switch it off.
  toggles[1]->set_isOn(true);
  EXPECT_TRUE(toggles[0]->isOn());
}

TEST_F(Controls, CanvasGroupsSwitchButtonsOffAndTintThem) {
  GameObject& panel = Element("Panel", root(), {0, 0}, {400, 400});
  GameObject& go = Element("Button", panel.transform(), {0, 0}, {200, 100});
  auto& image = AddImage(go);
  auto& button = go.AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  EXPECT_EQ(button.targetGraphic.get(), &image);  // its own graphic by default

  using State = engine::Selectable::SelectionState;
  struct Case {
    const char* name;
    // Applied on top of the state the loop restores, so a row names only what differs from
    // everything being allowed.
    std::function<void()> setup;
    int clicks;
    State after;  // with the mouse left on the button
  };
  auto& outer = panel.AddComponent<engine::CanvasGroup>();
  auto& inner = go.AddComponent<engine::CanvasGroup>();
  const Case cases[] = {
      {"interactable", [] {}, 1, State::Highlighted},
      {"its own switch off", [&] { button.set_interactable(false); }, 0, State::Disabled},
      {"a group above not interactable", [&] { outer.interactable = false; }, 0, State::Disabled},
      {"... not even a group below it that is",
       [&] {
         // A group nearer the button cannot lift a ban from above; every group that counts has to
         // allow interaction.
         outer.interactable = false;
         inner.interactable = true;
       },
       0, State::Disabled},
      {"... unless that one ignores its parents",
       [&] {
         outer.interactable = false;
         // Ignoring the parents ends the search at the inner group, so the outer group's false is
         // not taken into account.
         inner.ignoreParentGroups = true;
       },
       1, State::Highlighted},
      {"a disabled group counts as absent",
       [&] {
         outer.interactable = false;
         outer.set_enabled(false);
       },
       1, State::Highlighted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The rows share one button and two groups, so every switch a row may touch is put back first.
    // Otherwise the second row would leave the button off for all the rest.
    button.set_interactable(true);
    outer.interactable = inner.interactable = true;
    inner.ignoreParentGroups = false;
    outer.set_enabled(true);
    c.setup();
    clicks = 0;
    Tap(270, 480);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(button.currentSelectionState(), c.after);
    // The rows end either disabled or highlighted, so these two colours cover them. A row with
    // another state would need its own colour here.
    const engine::Color expected =
        c.after == State::Disabled ? button.colors.disabledColor : button.colors.highlightedColor;
    EXPECT_EQ(image.tint(), expected);
  }

  // Pressed while held; back to normal once the mouse leaves.
  Down(270, 480);
  // This press depends on the last row having left the button usable: the outer group is disabled
  // and the inner one allows interaction.
  EXPECT_EQ(image.tint(), button.colors.pressedColor);
  Up(270, 480);
  // The button covers x from 195 to 345 and y from 442.5 to 517.5, so this point is well outside
  // it.
  engine::Input::InjectMouseMove(5, 5);
  Frame();
  EXPECT_EQ(image.tint(), button.colors.normalColor);
}

TEST_F(Controls, InputFieldIntegerEntryAndFocus) {
  GameObject& go = Element("Field", root(), {0, 100}, {300, 60});
  AddImage(go);
  GameObject& label_go = Element("Text", go.transform(), {0, 0}, {300, 60});
  auto& label = label_go.AddComponent<engine::Text>();
  // The label covers the field exactly, so it must not take presses meant for the field; the same
  // goes for the placeholder.
  label.raycastTarget = false;
  GameObject& hint_go = Element("Placeholder", go.transform(), {0, 0}, {300, 60});
  auto& hint = hint_go.AddComponent<engine::Text>();
  hint.raycastTarget = false;
  auto& field = go.AddComponent<engine::InputField>();
  field.textComponent = &label;
  field.placeholder = &hint;
  field.contentType = engine::InputField::ContentType::IntegerNumber;
  std::vector<std::string> changes, ends;
  field.onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
  field.onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
  // Something to press that is not the field: it lies 400 units below, and it has an image but no
  // control of its own.
  GameObject& elsewhere = Element("Elsewhere", root(), {0, -300}, {300, 100});
  AddImage(elsewhere);

  // Typing before focus goes nowhere.
  engine::Input::InjectText("5");
  Frame();
  // The early text is dropped, not held back until focus: the first typing after focus gives 12,
  // not 512.
  EXPECT_EQ(field.text(), "");
  EXPECT_FALSE(field.isFocused());

  const Vector2 at = At(go);
  Tap(at.x, at.y);
  EXPECT_TRUE(field.isFocused());
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject(), &go);

  struct Typing {
    const char* name;
    std::function<void()> act;
    std::string text;
  };
  // The rows build on one another. Typing -3 after 12 gives 123, since the minus is not at the
  // start but the digit passes. Backspace is pressed and not released, so the last row runs a
  // frame with the key still down and must not lose a second character.
  const Typing typing[] = {
      {"letters are refused, digits kept", [] { engine::Input::InjectText("1a2b"); }, "12"},
      {"a minus only at the start", [] { engine::Input::InjectText("-3"); }, "123"},
      {"backspace removes one character", [] { engine::Input::InjectKey("backspace", true); }, "12"},
      {"a held key does not repeat", [] {}, "12"},
  };
  for (const Typing& t : typing) {
    SCOPED_TRACE(t.name);
    t.act();
    Frame();
    EXPECT_EQ(field.text(), t.text);
  }
  // The release has to wait until after the loop, or the held-key row would test nothing.
  engine::Input::InjectKey("backspace", false);
  EXPECT_EQ(label.text, "12");
  EXPECT_FALSE(hint.enabled());

  // Code writes are validated the same way; a leading minus is fine on an empty field.
  field.set_text("-4x5");
  // The write replaces the old text instead of adding to it, so the minus stands at the start and
  // only the x is refused.
  EXPECT_EQ(field.text(), "-45");
  EXPECT_EQ(changes, (Lines{"12", "123", "12", "-45"}));  // one change per frame of typing

  // Enter ends the edit; pressing the field again starts a new one; pressing elsewhere ends it too.
  engine::Input::InjectKey("return", true);
  Frame();
  engine::Input::InjectKey("return", false);
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(ends, (Lines{"-45"}));
  Tap(at.x, at.y);
  EXPECT_TRUE(field.isFocused());
  const Vector2 away = At(elsewhere);
  Tap(away.x, away.y);
  EXPECT_FALSE(field.isFocused());
  // The second edit changed nothing and is still reported, so the event follows the end of an edit
  // and not a change of text.
  EXPECT_EQ(ends, (Lines{"-45", "-45"}));
  // Pressing an element without a control also clears the selection.
  EXPECT_EQ(engine::EventSystem::currentSelectedGameObject(), nullptr);

  // Standard text: any character but control characters; Chinese is one character for the limit.
  field.contentType = engine::InputField::ContentType::Standard;
  field.characterLimit = 4;
  // The newline is dropped before counting, so the limit of four takes the two Chinese characters,
  // a and b, and cuts off the rest. Counting bytes would stop sooner, as those two characters
  // alone take six in UTF-8.
  field.set_text("中文\nab c");
  EXPECT_EQ(field.text(), "中文ab");
  field.set_text("");
  // The placeholder returns with the write itself; no frame runs in between.
  EXPECT_TRUE(hint.enabled());
}

}  // namespace
}  // namespace uitest
