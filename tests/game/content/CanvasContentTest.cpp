// The authored interface of the game scene: the canvas with its ten panel roots, the keys each panel looks
// up in its reference collector and the kind of object behind each, a layout the pointer can use, and the
// main camera with the victory effect. Everything comes from the real assets folder through the real
// content loader, so a renamed key, a moved object or a control covered by another fails here rather
// than as a silently dead button in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ReferenceCollector.h"
#include "common/TransformHelper.h"
#include "core/EventMgr.h"
#include "core/LeadData.h"
#include "core/LeadOverEvent.h"
#include "core/LevelData.h"
#include "core/LevelMgr.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UI.h"
#include "play/Drag.h"
#include "play/End.h"
#include "sdk/ZkBtns.h"
#include "ui/CommonButton.h"
#include "ui/HandsLead.h"

namespace {

using Common::ReferenceCollector;
using engine::GameObject;
using engine::Object;

// What a panel asks its collector for: the key and the kind it asks with (a component kind, or the scene
// object itself).
struct Kind {
  const char* name;
  Object* (*get)(ReferenceCollector&, const std::string&);
  bool pressable;  // a control the player works with a finger
};

template <class T>
Object* GetAs(ReferenceCollector& rc, const std::string& key) {
  return rc.Get<T>(key);
}

const Kind kButton{"CommonButton", &GetAs<CommonButton>, true};
const Kind kText{"Text", &GetAs<engine::Text>, false};
const Kind kSlider{"Slider", &GetAs<engine::Slider>, true};
// The noise meter: a slider that only shows.
const Kind kMeter{"Slider", &GetAs<engine::Slider>, false};
const Kind kToggle{"Toggle", &GetAs<engine::Toggle>, true};
const Kind kImage{"Image", &GetAs<engine::Image>, false};
const Kind kInput{"InputField", &GetAs<engine::InputField>, true};
const Kind kScroll{"ScrollRect", &GetAs<engine::ScrollRect>, true};
const Kind kObject{"GameObject", &GetAs<GameObject>, false};

struct Key {
  const char* key;
  const Kind* kind;
};

struct PanelKeys {
  const char* panel;
  std::vector<Key> keys;
};

// Every key every panel looks up, with the kind it asks for.
const std::vector<PanelKeys>& Panels() {
  static const std::vector<PanelKeys> panels = {
      {"GamePanel",
       {{"Slider", &kMeter},
        {"Shark", &kToggle},
        {"Restart", &kButton},
        {"Info", &kText},
        {"Level", &kText},
        {"Return", &kButton},
        {"Delete", &kButton},
        {"TurnBtn", &kButton}}},
      {"GameOverPanel", {{"ReStartBtn", &kButton}, {"ResurgenBtn", &kButton}, {"TrunBtn", &kButton}}},
      {"GameVictoryPanel", {{"NextBtn", &kButton}}},
      {"StartPanel", {{"StartBtn", &kButton}, {"Level", &kText}, {"Info", &kText}}},
      {"SettingPanel",
       {{"damp", &kSlider}, {"Dampvalue", &kText}, {"speed", &kSlider}, {"Speedvalue", &kText}}},
      {"EditorPanel",
       {{"SettingBtn", &kButton}, {"ChangeLevel", &kInput}, {"TrunBtn", &kButton}, {"ResetBtn", &kButton}}},
      {"LevelPanel", {{"LevelView", &kScroll}, {"Item", &kObject}, {"Return", &kButton}}},
      {"WindowPanel",
       {{"Confirm", &kButton}, {"Cancel", &kButton}, {"Info", &kText}, {"X", &kButton}, {"Video", &kObject}}},
      {"LoadingPanel", {{"StartBtn", &kButton}, {"Quit", &kButton}}},
      {"LeadPanel", {{"HumanImage", &kImage}, {"Text", &kText}, {"Image", &kImage}, {"Button", &kButton}}},
  };
  return panels;
}

bool IsUnder(const engine::Transform& t, const engine::Transform& root) {
  for (const engine::Transform* p = &t; p; p = p->parent()) {
    if (p == &root) return true;
  }
  return false;
}

GameObject* AsObject(Object* o) {
  if (auto* c = dynamic_cast<engine::Component*>(o)) return &c->gameObject();
  return dynamic_cast<GameObject*>(o);
}

const GameObject& SceneTemplate() {
  return engine::Assets::Load<engine::Prefab>("scenes/Game.json")->root();
}

// A live copy of the game scene's canvas on a phone-shaped screen.
class CanvasContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    engine::UI::Reset();
    engine::Screen::SetVirtualSize(540, 960);
    const engine::Transform* authored = SceneTemplate().transform().Find("Canvas");
    ASSERT_NE(authored, nullptr) << "the game scene has no Canvas";
    canvas_ = &engine::Instantiate(authored->gameObject());
  }
  void TearDown() override {
    engine::World::Reset();
    engine::UI::Reset();
  }

  engine::Transform* PanelRoot(const std::string& name) { return canvas_->transform().Find(name); }

  // Only `open` shows and takes the pointer, as after a screen switch to it.
  void ShowOnly(const std::vector<std::string>& open) {
    for (const PanelKeys& p : Panels()) {
      auto* group = PanelRoot(p.panel)->gameObject().GetComponent<engine::CanvasGroup>();
      const bool on = std::find(open.begin(), open.end(), p.panel) != open.end();
      group->set_alpha(on ? 1.0f : 0.0f);
      group->blocksRaycasts = on;
    }
  }

  static engine::Vector2 Centre(GameObject& go) {
    return engine::RectLayout::ScreenCenter(static_cast<engine::RectTransform&>(go.transform()));
  }

  GameObject* canvas_ = nullptr;
};

TEST_F(CanvasContentTest, EveryPanelRootHasItsCollectorAndEveryKeyNamesAnObjectOfTheRightKindInThatPanel) {
  ASSERT_NE(canvas_->GetComponent<engine::Canvas>(), nullptr);
  const auto* scaler = canvas_->GetComponent<engine::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->referenceResolution, engine::Vector2(720, 1280));

  for (const PanelKeys& p : Panels()) {
    SCOPED_TRACE(p.panel);
    engine::Transform* root = PanelRoot(p.panel);
    ASSERT_NE(root, nullptr) << "not a direct child of the canvas";
    EXPECT_EQ(root->parent(), &canvas_->transform());
    // Closing only hides a panel with a canvas group; without one its objects would be deactivated.
    EXPECT_NE(root->gameObject().GetComponent<engine::CanvasGroup>(), nullptr);
    auto* rc = root->gameObject().GetComponent<ReferenceCollector>();
    ASSERT_NE(rc, nullptr);
    rc->Refresh();
    for (const Key& k : p.keys) {
      SCOPED_TRACE(k.key);
      Object* found = k.kind->get(*rc, k.key);
      ASSERT_NE(found, nullptr) << "no " << k.kind->name << " under this key";
      EXPECT_TRUE(IsUnder(AsObject(found)->transform(), *root)) << "the key names another panel's object";
    }
  }
}

// The level list makes its tiles from the scroll view's size and copies the template for each one.
TEST_F(CanvasContentTest, TheLevelListIsAScrollViewOfTheListsSizeWithAUsableTileTemplate) {
  auto* rc = PanelRoot("LevelPanel")->gameObject().GetComponent<ReferenceCollector>();
  rc->Refresh();
  auto* view = rc->Get<engine::ScrollRect>("LevelView");
  ASSERT_NE(view, nullptr);
  const engine::Vector2 size =
      engine::RectLayout::Size(static_cast<engine::RectTransform&>(view->transform()));
  // Between the title and the return button, whatever the screen's height: 874 units on the reference one.
  EXPECT_EQ(size, engine::Vector2(600, 874)) << "the list makes its tiles for this size";
  EXPECT_TRUE(view->vertical);
  EXPECT_FALSE(view->horizontal);
  ASSERT_TRUE(view->content);
  EXPECT_TRUE(IsUnder(view->content->transform(), view->transform()));

  GameObject* item = rc->Get("Item");
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->activeSelf()) << "the template itself must not show as a stray tile";
  EXPECT_NE(item->GetComponent<CommonButton>(), nullptr);
  engine::Transform* text = TransformHelper::FindChildByName(item->transform(), "Text");
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->gameObject().GetComponent<engine::Text>(), nullptr);
  EXPECT_NE(TransformHelper::FindChildByName(item->transform(), "Lock"), nullptr);
}

// With its panel on screen, each control takes a press at its centre: nothing in front of it swallows
// the touch. The HUD, meanwhile, leaves the room to the fingers, and its meter only shows.
TEST_F(CanvasContentTest, EveryControlTakesAPressWhileTheHudLeavesTheRoomFree) {
  for (const PanelKeys& p : Panels()) {
    SCOPED_TRACE(p.panel);
    ShowOnly({p.panel});
    auto* rc = PanelRoot(p.panel)->gameObject().GetComponent<ReferenceCollector>();
    rc->Refresh();
    for (const Key& k : p.keys) {
      if (!k.kind->pressable) continue;
      SCOPED_TRACE(k.key);
      GameObject* control = AsObject(k.kind->get(*rc, k.key));
      ASSERT_NE(control, nullptr);
      const engine::RaycastResult hit = engine::EventSystem::Raycast(Centre(*control));
      ASSERT_TRUE(hit.isValid()) << "nothing takes the press";
      EXPECT_TRUE(IsUnder(hit.gameObject->transform(), control->transform()))
          << "the press goes to " << hit.gameObject->name();
    }
  }

  ShowOnly({"GamePanel"});
  auto* rc = PanelRoot("GamePanel")->gameObject().GetComponent<ReferenceCollector>();
  rc->Refresh();
  auto* meter = rc->Get<engine::Slider>("Slider");
  const engine::RaycastResult on_meter = engine::EventSystem::Raycast(Centre(meter->gameObject()));
  EXPECT_FALSE(on_meter.isValid() && IsUnder(on_meter.gameObject->transform(), meter->transform()))
      << "a finger on the meter would set the noise";
  EXPECT_FLOAT_EQ(meter->minValue(), 0.0f);
  EXPECT_FLOAT_EQ(meter->maxValue(), 1.0f);
  EXPECT_FLOAT_EQ(meter->value(), 0.0f);
  // Between the HUD's bands, where the room lies, presses reach the 3D objects.
  for (float y : {120.0f, 300.0f, 480.0f, 660.0f, 820.0f}) {
    for (float x : {20.0f, 270.0f, 520.0f}) {
      EXPECT_FALSE(engine::EventSystem::Raycast({x, y}).isValid()) << x << ", " << y;
    }
  }
}

// The title screen carries the publishing layer's overlay: seven empty placeholders that ZkBtns dresses at
// start-up. Dressed, each is a control on screen of its own, and the title's own controls still take
// their presses.
TEST_F(CanvasContentTest, TheTitleScreensOverlayPlaceholdersSitOnScreenClearOfTheTitlesControls) {
  GameObject& title = PanelRoot("LoadingPanel")->gameObject();
  auto* btns = title.GetComponent<ZkBtns>();
  ASSERT_NE(btns, nullptr);
  const engine::Ref<GameObject> ZkBtns::*fields[] = {
      &ZkBtns::btnAge,        &ZkBtns::btnMoreGame, &ZkBtns::btnCancelAccount, &ZkBtns::btnShare,
      &ZkBtns::btnAddDesktop, &ZkBtns::btnPrivacy,  &ZkBtns::btnSubmsg};
  ShowOnly({"LoadingPanel"});
  std::vector<GameObject*> placeholders;
  for (const auto field : fields) {
    GameObject* placeholder = (btns->*field).get();
    ASSERT_NE(placeholder, nullptr);
    SCOPED_TRACE(placeholder->name());
    EXPECT_TRUE(IsUnder(placeholder->transform(), title.transform()));
    EXPECT_NE(dynamic_cast<engine::RectTransform*>(&placeholder->transform()), nullptr);
    EXPECT_EQ(placeholder->GetComponent<engine::Graphic>(), nullptr) << "empty until the overlay dresses it";
    EXPECT_EQ(placeholder->GetComponent<engine::Selectable>(), nullptr);
    EXPECT_EQ(std::count(placeholders.begin(), placeholders.end(), placeholder), 0) << "shared by two fields";
    placeholders.push_back(placeholder);
    // Dressed as a button would be.
    placeholder->AddComponent<engine::Image>();
  }

  auto screen_rect = [](GameObject& go) {
    return engine::RectLayout::ScreenRect(static_cast<engine::RectTransform&>(go.transform()));
  };
  auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
  };
  std::vector<GameObject*> title_parts;
  for (const char* part : {"StartBtn", "Quit", "Portrait"}) {
    title_parts.push_back(&PanelRoot("LoadingPanel")->Find(part)->gameObject());
  }
  for (GameObject* placeholder : placeholders) {
    SCOPED_TRACE(placeholder->name());
    const engine::Rect at = screen_rect(*placeholder);
    EXPECT_GE(at.x, 0.0f);
    EXPECT_GE(at.y, 0.0f);
    EXPECT_LE(at.max().x, 540.0f);
    EXPECT_LE(at.max().y, 960.0f);
    EXPECT_GT(at.width, 30.0f) << "big enough for a finger";
    const engine::RaycastResult hit = engine::EventSystem::Raycast(Centre(*placeholder));
    ASSERT_TRUE(hit.isValid());
    EXPECT_EQ(hit.gameObject, placeholder);
    for (GameObject* other : placeholders) {
      if (other == placeholder) continue;
      EXPECT_FALSE(overlap(at, screen_rect(*other))) << other->name();
    }
    for (GameObject* part : title_parts) {
      EXPECT_FALSE(overlap(at, screen_rect(*part))) << part->name();
    }
  }
  for (GameObject* part : {title_parts[0], title_parts[1]}) {
    const engine::RaycastResult hit = engine::EventSystem::Raycast(Centre(*part));
    ASSERT_TRUE(hit.isValid());
    EXPECT_TRUE(IsUnder(hit.gameObject->transform(), part->transform())) << part->name();
  }
}

const LevelMgr& SceneLevels() {
  const engine::Transform* holder = SceneTemplate().transform().Find("LevelMgr");
  if (!holder) throw std::runtime_error("the game scene has no LevelMgr");
  return *holder->gameObject().GetComponent<LevelMgr>();
}

// The camera the rooms are laid out for: every floor point of a room (x in [-2.4, 2.4], z in [-2, 5]) lies
// on screen and nearer than the far plane the handles' floor ray reaches, and in every level the exit and the
// handles lie between the HUD's two bands, where the player sees and reaches them.
TEST_F(CanvasContentTest, TheMainCameraShowsTheRoomWithinTheDragRayAndTheExitAndHandlesClearOfTheHud) {
  const engine::Transform* authored = SceneTemplate().transform().Find("Main Camera");
  ASSERT_NE(authored, nullptr);
  GameObject& camera_object = engine::Instantiate(authored->gameObject());
  EXPECT_EQ(camera_object.tag(), "MainCamera");
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(&camera->gameObject(), &camera_object);
  EXPECT_FALSE(camera->orthographic);

  const float pitch = 90.0f - glm::degrees(std::acos(-camera_object.transform().forward().y));
  EXPECT_GE(pitch, 50.0f) << "a raised three-quarter view, not a plan";
  EXPECT_LE(pitch, 65.0f);
  const engine::Vector3 camera_at = camera_object.transform().position();
  for (float x : {-2.4f, 0.0f, 2.4f}) {
    for (float z : {-2.0f, 1.5f, 5.0f}) {
      SCOPED_TRACE(testing::Message() << "floor " << x << ", " << z);
      const engine::Vector3 floor(x, 0, z);
      const engine::Vector3 s = camera->WorldToScreenPoint(floor);
      EXPECT_GT(s.z, 0.0f);
      EXPECT_GE(s.x, 0.0f);
      EXPECT_LE(s.x, 540.0f);
      EXPECT_GE(s.y, 0.0f);
      EXPECT_LE(s.y, 960.0f);
      EXPECT_LT(glm::distance(camera_at, floor), camera->farClipPlane) << "the drag ray would miss";
    }
  }
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -2}).y, camera->WorldToScreenPoint({0, 0, 5}).y)
      << "the door side of the room is the top of the screen";

  ShowOnly({"GamePanel"});
  auto band = [this](const char* path) {
    return engine::RectLayout::ScreenRect(
        static_cast<engine::RectTransform&>(*PanelRoot("GamePanel")->Find(path)));
  };
  const float top = band("Top").y;              // the top band's lower edge
  const float bottom = band("Bottom").max().y;  // the bottom band's upper edge
  ASSERT_LT(bottom, top);
  for (const auto& level : SceneLevels().levelDatas) {
    ASSERT_TRUE(level && level->Prefab);
    SCOPED_TRACE(level->name());
    const GameObject& room = level->Prefab->root();
    std::vector<const engine::Transform*> marks;
    for (End* exit : room.GetComponentsInChildren<End>(true))
      marks.push_back(&exit->transform());
    for (Drag* handle : room.GetComponentsInChildren<Drag>(true))
      marks.push_back(&handle->transform());
    ASSERT_GE(marks.size(), 2u) << "an exit and handles";
    for (const engine::Transform* mark : marks) {
      const engine::Vector3 s = camera->WorldToScreenPoint(mark->position());
      EXPECT_GT(s.y, bottom) << mark->name();
      EXPECT_LT(s.y, top) << mark->name();
    }
  }
}

TEST(GameSceneContent, TheVictoryEffectWaitsUnderTheCameraAndTheSceneHasALight) {
  const engine::Transform* camera = SceneTemplate().transform().Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  engine::Transform* effect = TransformHelper::FindChildByName(*camera, "FX_shengli1");
  ASSERT_NE(effect, nullptr);
  EXPECT_FALSE(effect->gameObject().activeSelf()) << "the effect shows only once a level is won";
  auto* sparks = effect->gameObject().GetComponent<engine::ParticleSystem>();
  ASSERT_NE(sparks, nullptr);
  EXPECT_TRUE(sparks->playOnAwake);
  EXPECT_GT(sparks->burstCount + sparks->emissionRate, 0.0f);

  const engine::Transform* light = SceneTemplate().transform().Find("Directional Light");
  ASSERT_NE(light, nullptr);
  EXPECT_NE(light->gameObject().GetComponent<engine::Light>(), nullptr);
}

// The tutorial panel shows each step's portrait and text, and the first level teaches the drag.
TEST(GameSceneContent, EveryTutorialStepHasAPortraitAndAText) {
  const LevelMgr* levels = &SceneLevels();
  ASSERT_FALSE(levels->levelDatas.empty());
  for (const auto& level : levels->levelDatas) {
    ASSERT_TRUE(level);
    SCOPED_TRACE(level->name());
    if (!level->leadData) continue;
    for (const auto* list : {&level->leadData->GameStart, &level->leadData->GameOver}) {
      for (const LeadDataBase& step : *list) {
        EXPECT_TRUE(step.Human) << step.Text;
        EXPECT_FALSE(step.Text.empty());
      }
    }
  }
  const LevelData& first = *levels->levelDatas.front();
  ASSERT_TRUE(first.leadData);
  EXPECT_FALSE(first.leadData->GameStart.empty()) << "the hand of the first level shows once these end";
}

// The tutorial hand a level nests: hidden until the opening tutorial ends, then its fingertip touches the
// object it is pointed at, as the main camera shows it.
TEST(GameSceneContent, TheTutorialHandPointsItsFingertipAtItsObject) {
  engine::World::Reset();
  engine::UI::Reset();
  engine::Screen::SetVirtualSize(540, 960);
  engine::Instantiate(SceneTemplate().transform().Find("Main Camera")->gameObject());
  GameObject& target = GameObject::Create("Pillow");
  target.transform().set_position({1.5f, 0.0f, 3.0f});
  GameObject& hand = engine::Instantiate(*engine::Assets::Load<engine::Prefab>("prefabs/ui/HandsLead.json"));
  auto* lead = hand.GetComponentInChildren<HandsLead>(true);
  ASSERT_NE(lead, nullptr);
  const auto* hand_canvas = hand.GetComponent<engine::Canvas>();
  ASSERT_NE(hand_canvas, nullptr) << "the hand is placed in screen pixels";
  const auto* game_canvas =
      SceneTemplate().transform().Find("Canvas")->gameObject().GetComponent<engine::Canvas>();
  EXPECT_LT(hand_canvas->sortingOrder, game_canvas->sortingOrder)
      << "the confirmation window and the result cards must cover the hand";
  ASSERT_TRUE(lead->Lockimage);
  auto* picture = lead->Lockimage->gameObject().GetComponent<engine::Image>();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->sprite);
  EXPECT_FALSE(picture->raycastTarget) << "the hand must not catch the drag it points at";
  lead->LockObj = &target;

  // A frame: the hand hides itself before it, and the layout runs as the event step runs it.
  engine::Loop::RunFrame(engine::Time::kFixedFrameDelta);
  engine::UI::SyncLayout();
  EXPECT_FALSE(picture->gameObject().activeInHierarchy());
  EXPECT_TRUE(hand.activeSelf()) << "the canvas stays up, so the layout keeps the hand's place";
  EventMgr::Instance().Fire(LeadOverEvent::EventId, LeadOverEvent());
  ASSERT_TRUE(picture->gameObject().activeInHierarchy());
  engine::UI::SyncLayout();
  const engine::Vector3 aim = engine::Camera::main()->WorldToScreenPoint(target.transform().position());
  const engine::Rect shown =
      engine::RectLayout::ScreenRect(static_cast<engine::RectTransform&>(*lead->Lockimage));
  EXPECT_NEAR(shown.max().y, aim.y, 2.0f) << "the fingertip is the picture's top edge";
  EXPECT_GT(aim.x, shown.x);
  EXPECT_LT(aim.x, shown.x + shown.width * 0.6f);
  engine::World::Reset();
  engine::UI::Reset();
}

}  // namespace
