// The keyed lookup of a panel root: first entry wins, component kinds against the stored object, Add
// before and after the lookup is built, missing keys, content entries of all three forms, and the order
// of the comparer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/ReferenceCollector.h"
#include "common/ReferenceCollectorDataComparer.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/PlatformTestSupport.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "ui/CommonButton.h"

namespace {

using Common::ReferenceCollector;
using engine::GameObject;

// Gives each test an empty world with a collector on a canvas named Panel, the name the log lines
// quote. Refresh is left to the tests, because the lookup exists only after it.
class ReferenceCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::World::Reset();
    root_ = &engine::UI::CreateCanvas("Panel");
    rc_ = &root_->AddComponent<ReferenceCollector>();
  }
  void TearDown() override { engine::World::Reset(); }

  GameObject& Child(const std::string& name) { return engine::UI::CreateElement(name, root_->transform()); }

  GameObject* root_ = nullptr;
  ReferenceCollector* rc_ = nullptr;
};

TEST_F(ReferenceCollectorTest, TheFirstEntryOfAKeyWinsAndKindsAreCheckedAgainstTheStoredObject) {
  // Only Second has a Text, so a lookup that went on to the duplicate entry would return label at
  // the Text check below instead of null.
  GameObject& first = Child("First");
  first.AddComponent<engine::Image>();
  auto& button = first.AddComponent<CommonButton>();
  GameObject& second = Child("Second");
  auto& label = second.AddComponent<engine::Text>();
  // Writes the list directly, so the lookup has to be built by Refresh before the first Get.
  rc_->data = {{"Btn", &first}, {"Btn", &second}, {"Label", &label}};
  rc_->Refresh();

  EXPECT_EQ(rc_->Get("Btn"), &first);
  EXPECT_EQ(rc_->Get<CommonButton>("Btn"), &button) << "component kind: the stored object's component";
  EXPECT_EQ(rc_->Get<engine::Button>("Btn"), &button) << "a base kind finds it too";
  EXPECT_EQ(rc_->Get<engine::Text>("Btn"), nullptr)
      << "the first entry has no label; the second is not asked";
  EXPECT_EQ(rc_->GetObject<GameObject>("Btn"), &first);
  EXPECT_EQ(rc_->GetObject<CommonButton>("Btn"), nullptr) << "GetObject never looks for a component";
  // A key that stores a component is not a scene object: component lookups give none.
  EXPECT_EQ(rc_->Get<engine::Text>("Label"), nullptr);
  EXPECT_EQ(rc_->GetObject<engine::Text>("Label"), &label);
  EXPECT_EQ(rc_->Get("Label"), nullptr);
}

TEST_F(ReferenceCollectorTest, AddBeforeTheFirstRefreshOnlyExtendsTheListAfterItAlsoTheLookup) {
  GameObject& a = Child("A");
  GameObject& b = Child("B");
  GameObject& c = Child("C");
  rc_->Add("A", &a);
  EXPECT_FALSE(rc_->inited);
  EXPECT_EQ(rc_->data.size(), 1u);
  // The entry is in data, but Get reads the lookup, which Refresh has not built yet.
  EXPECT_EQ(rc_->Get("A"), nullptr);
  rc_->Refresh();
  EXPECT_TRUE(rc_->inited);
  EXPECT_EQ(rc_->Get("A"), &a);

  rc_->Add("B", &b);
  EXPECT_EQ(rc_->Get("B"), &b) << "findable at once";
  // A duplicate key is appended to data without replacing the lookup's entry, so data ends as A,
  // B, A: 3 entries for 2 keys.
  rc_->Add("A", &c);
  EXPECT_EQ(rc_->Get("A"), &a) << "the first entry keeps winning, as a later Refresh would decide";
  rc_->Refresh();
  EXPECT_EQ(rc_->Get("A"), &a);
  EXPECT_EQ(rc_->data.size(), 3u);
}

TEST_F(ReferenceCollectorTest, AMissingKeyGivesNoneAndIsLoggedOnceWithItsNames) {
  engine::platform_test::LogRecorder log;
  rc_->Refresh();
  EXPECT_EQ(rc_->Get("Nope"), nullptr);
  // A repeat of the same key under another kind stays silent: three failed lookups leave two
  // lines.
  EXPECT_EQ(rc_->Get<CommonButton>("Nope"), nullptr);
  EXPECT_EQ(rc_->GetObject<GameObject>("Other"), nullptr);
  std::vector<std::string> lines;
  for (const auto& line : log.lines)
    lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"ReferenceCollector on Panel: no key \"Nope\"",
                                             "ReferenceCollector on Panel: no key \"Other\""}));

  // A destroyed object reads as none, like a missing one.
  GameObject& gone = Child("Gone");
  // Added after Refresh, so the key is in the lookup and the null below comes from the object's
  // destruction.
  rc_->Add("Gone", &gone);
  engine::World::DestroyImmediate(&gone);
  EXPECT_EQ(rc_->Get("Gone"), nullptr);
  EXPECT_EQ(rc_->go(), root_);
}

TEST_F(ReferenceCollectorTest, ContentEntriesNameObjectsComponentsAndAssets) {
  // Meter is a child listed after the components that refer to it, so a ref has to resolve against
  // the whole hierarchy. The first entry names the object, the second one of its components, and
  // the third stores none.
  const engine::Json json = engine::Json::parse(R"({
    "name": "Panel",
    "components": [{"type": "ReferenceCollector", "data": [
      {"key": "Slider", "gameObject": {"ref": "Meter"}},
      {"key": "Label", "gameObject": {"ref": "Meter", "component": "Text"}},
      {"key": "None", "gameObject": null}]}],
    "children": [{"name": "Meter", "components": [{"type": "Text"}]}]})");
  auto prefab = engine::Prefab::FromJson(json, "panel.json");
  GameObject& panel = engine::Instantiate(*prefab);
  auto* rc = panel.GetComponent<ReferenceCollector>();
  rc->Refresh();
  // Found through the copy's own transform; a reference left pointing at the prefab's Meter would
  // compare unequal.
  GameObject* meter = &panel.transform().Find("Meter")->gameObject();
  EXPECT_EQ(rc->Get("Slider"), meter) << "references point into the copy";
  EXPECT_EQ(rc->Get<engine::Text>("Slider"), meter->GetComponent<engine::Text>());
  EXPECT_EQ(rc->GetObject<engine::Text>("Label"), meter->GetComponent<engine::Text>());
  EXPECT_EQ(rc->GetObject<engine::Object>("None"), nullptr);

  const engine::Json bad = engine::Json::parse(R"({"name": "P", "components": [{"type": "ReferenceCollector",
    "data": [{"key": "X", "gameObject": {"ref": "Missing"}}]}]})");
  // A ref that matches nothing fails when the prefab is loaded, before any lookup.
  EXPECT_THROW(engine::Prefab::FromJson(bad, "bad.json"), engine::ContentError);
}

TEST(ReferenceCollectorDataComparer, OrdersKeysByUtf16CodeUnits) {
  using Common::ReferenceCollectorData;
  const Common::ReferenceCollectorDataComparer comparer;
  struct Case {
    const char* x;
    const char* y;
    int order;
  };
  // The last row tells UTF-16 order from the others: 0xD83C sorts below 0xFF41, while by UTF-8
  // bytes (0xF0 against 0xEF) or by code point the emoji would come second.
  const Case cases[] = {
      {"A", "B", -1},
      {"b", "B", 1},  // ordinal: no case folding
      {"Btn", "Btn", 0},
      {"Btn", "Btn2", -1},
      {"\xF0\x9F\x8E\x89", "\xEF\xBD\x81", -1},  // U+1F389 (a surrogate pair, 0xD83C…) before U+FF41
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.x) + " / " + c.y);
    // Exactly -1, 0 or 1 is expected, and the swapped call must give the opposite sign, the
    // symmetry a sort relies on.
    EXPECT_EQ(comparer.Compare({c.x, {}}, {c.y, {}}), c.order);
    EXPECT_EQ(comparer.Compare({c.y, {}}, {c.x, {}}), -c.order);
  }
  std::vector<ReferenceCollectorData> list = {{"Slider", {}}, {"Info", {}}, {"Level", {}}};
  // The comparer also serves as the less-than that std::sort calls.
  std::sort(list.begin(), list.end(), comparer);
  EXPECT_EQ(list[0].key + list[1].key + list[2].key, "InfoLevelSlider");
}

}  // namespace
