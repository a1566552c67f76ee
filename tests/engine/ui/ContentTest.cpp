// UI content: a canvas authored as prefab JSON under the registered field names, instantiated; and the
// fields as the automation protocol reads and writes them.
#include <unistd.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/reflect/Context.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {
namespace {

using engine::Json;

// Each test gets a temporary asset root holding one real picture, so the prefab's sprite path
// resolves to a file written here. Get and Set go through the type registry instead of the C++
// accessors, so the checks cover the field names and conversions as well as the values.
class UiContent : public UITest {
 public:
  void SetUp() override {
    UITest::SetUp();
    saved_root_ = engine::Assets::Root();
    // The process id keeps test processes that run side by side from sharing, and deleting, one
    // directory.
    dir_ = std::filesystem::temp_directory_path() / ("tiptoe_ui_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "textures");
    std::string error;
    // 2×2 pixels at 4 bytes each make the 16 bytes. The old root is saved before this point
    // because TearDown runs, and restores it, even when this assertion ends SetUp early.
    ASSERT_TRUE(engine::WritePng((dir_ / "textures" / "btn_start.png").string(), 2, 2,
                                 std::vector<uint8_t>(16, 255), error))
        << error;
    engine::Assets::SetRoot(dir_);
  }
  void TearDown() override {
    // Objects go before the assets they may refer to, and the directory is removed only once the
    // asset root no longer points at it.
    engine::World::Reset();
    engine::Assets::UnloadAll();
    engine::Assets::SetRoot(saved_root_);
    std::filesystem::remove_all(dir_);
    UITest::TearDown();
  }

  // An unknown field is recorded as a failure and gives null JSON, so the missing entry is not
  // dereferenced. ASSERT_NE cannot be used here because the function returns a value.
  static Json Get(const engine::Object& o, const std::string& field) {
    const engine::FieldInfo* f = o.GetType().FindField(field);
    EXPECT_NE(f, nullptr) << field;
    return f ? f->get(&o) : Json();
  }
  // The assertion leaves only this helper; the calling test carries on. Exceptions from the setter
  // pass through, which the EXPECT_THROW checks rely on.
  static void Set(engine::Object& o, const std::string& field, const Json& value) {
    const engine::FieldInfo* f = o.GetType().FindField(field);
    ASSERT_NE(f, nullptr) << field;
    engine::ImmediateContext ctx;
    f->set(&o, value, ctx);
  }

  std::filesystem::path saved_root_, dir_;
};

TEST_F(UiContent, AuthoredCanvasLoadsAndPlays) {
  // References are paths from below the prefab's root, such as Slider/Fill, and a component key
  // picks one component on that object. The slider's 25 exceeds its maxValue of 10 and the alpha
  // of 3 exceeds 1; both are read back clamped below.
  const Json file = Json::parse(R"({
    "name": "Canvas", "layer": 5,
    "components": [{"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 1},
                   {"type": "CanvasScaler", "referenceResolution": [720, 1280], "matchWidthOrHeight": 0}],
    "children": [
      {"name": "StartBtn",
       "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                       "anchoredPosition": [0, 100], "sizeDelta": [300, 100]},
                      {"type": "Image", "sprite": {"asset": "textures/btn_start.png"}, "color": [1, 0.5, 0.5, 1]},
                      {"type": "Button", "targetGraphic": {"ref": "StartBtn", "component": "Image"},
                       "colors": {"pressedColor": [0.5, 0.5, 0.5, 1]}}],
       "children": [{"name": "Label",
                     "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                     "sizeDelta": [0, 0]},
                                    {"type": "Text", "text": "开始", "fontSize": 40, "alignment": 4,
                                     "raycastTarget": false}]}]},
      {"name": "Slider",
       "components": [{"type": "RectTransform", "sizeDelta": [400, 40]},
                      {"type": "Slider", "maxValue": 10, "value": 25, "wholeNumbers": true,
                       "fillRect": {"ref": "Slider/Fill"}}],
       "children": [{"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"name": "Shark", "components": [{"type": "RectTransform"}, {"type": "Toggle", "isOn": false}]},
      {"name": "Fader", "components": [{"type": "RectTransform"},
                                       {"type": "CanvasGroup", "alpha": 3, "blocksRaycasts": false}]},
      {"name": "List", "components": [{"type": "RectTransform"},
                                      {"type": "ScrollRect", "content": {"ref": "List/Content"},
                                       "horizontal": false, "movementType": 2}],
       "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]}
    ]})");
  const auto prefab = engine::Prefab::FromJson(file, "prefabs/canvas.json");
  // The fixture's canvas goes first, so the loaded one does not share the screen with it. canvas_
  // must not be used in this test from here on.
  engine::World::DestroyImmediate(canvas_);
  GameObject& canvas = engine::Instantiate(*prefab);
  Frame();

  // A missing child becomes a null pointer and a clear assertion instead of a crash.
  GameObject* start =
      canvas.transform().Find("StartBtn") ? &canvas.transform().Find("StartBtn")->gameObject() : nullptr;
  ASSERT_NE(start, nullptr);
  auto* image = start->GetComponent<engine::Image>();
  // The sprite reads back as the file name without folder or extension, the same form that the
  // writes further down use.
  EXPECT_EQ(Get(*image, "sprite"), "btn_start");
  EXPECT_EQ(Get(*image, "color"), Json::parse("[1, 0.5, 0.5, 1]"));
  EXPECT_EQ(Get(*image, "enabled"), true);
  auto* button = start->GetComponent<engine::Button>();
  EXPECT_EQ(button->targetGraphic.get(), image);  // the clone's own image
  EXPECT_EQ(button->colors.pressedColor, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  auto* slider = canvas.transform().Find("Slider")->gameObject().GetComponent<engine::Slider>();
  EXPECT_EQ(Get(*slider, "value"), 10.0);
  EXPECT_EQ(Get(*slider, "maxValue"), 10.0);
  // Walking from the resolved fill up to its parent shows that the path reached the child of this
  // slider.
  EXPECT_EQ(Rt(*slider->fillRect->gameObject().parent()).name(), "Slider");
  EXPECT_EQ(Get(*canvas.transform().Find("Shark")->gameObject().GetComponent<engine::Toggle>(), "isOn"),
            false);
  auto* fader = canvas.transform().Find("Fader")->gameObject().GetComponent<engine::CanvasGroup>();
  EXPECT_EQ(Get(*fader, "alpha"), 1.0);  // clamped
  EXPECT_EQ(Get(*fader, "blocksRaycasts"), false);
  auto* list = canvas.transform().Find("List")->gameObject().GetComponent<engine::ScrollRect>();
  EXPECT_EQ(Get(*list, "horizontal"), false);
  EXPECT_EQ(Get(*list, "normalizedPosition"), Json::parse("[0, 0]"));
  // The prefab gives the mode as the number 2, which must match this enumerator.
  EXPECT_EQ(list->movementType, engine::ScrollRect::MovementType::Clamped);

  // Anchored at the bottom: 100 units up, 100 tall → its centre 150 units (112.5 px) above the bottom.
  EXPECT_EQ(engine::UI::ScreenPosition(*start).value(), Vector2(270, 112.5f));
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // The registry shows the event as a boolean, not as its listeners. Prefab content may not set
  // it, as the next test checks.
  EXPECT_EQ(Get(*button, "onClick"), true);
  // The label stretches over the whole button, but its raycastTarget is false, so the press
  // reaches the button beneath.
  Tap(270, 112.5f);
  EXPECT_EQ(clicks, 1);

  // Writes as the driver makes them: a sprite by name or null; a bad name changes nothing.
  Set(*image, "sprite", nullptr);
  EXPECT_EQ(Get(*image, "sprite"), nullptr);
  Set(*image, "sprite", "btn_start");
  EXPECT_EQ(Get(*image, "sprite"), "btn_start");
  EXPECT_THROW(Set(*image, "sprite", "no_such_picture"), engine::ReadError);
  EXPECT_EQ(Get(*image, "sprite"), "btn_start");
  // A number is neither a name nor null, so it fails with the same error type as an unknown name.
  EXPECT_THROW(Set(*image, "sprite", 3), engine::ReadError);
}

// The cases only parse and never instantiate, so each error has to surface while the prefab is
// being read.
TEST_F(UiContent, BadContentFailsWithThePointer) {
  const struct {
    const char* json;
    // A part of the error text, not all of it. In the pointer /components/1/value the index counts
    // from zero, so 1 is the slider.
    const char* message;
  } cases[] = {
      {R"({"name": "C", "components": [{"type": "RectTransform"}, {"type": "Slider", "value": "high"}]})",
       "/components/1/value"},
      {R"({"name": "C", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": {"asset": "textures/none.png"}}]})",
       "none.png"},
      {R"({"name": "C", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": true}]})",
       "onClick"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      engine::Prefab::FromJson(Json::parse(c.json), "x.json");
      // Reached only when nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace uitest
