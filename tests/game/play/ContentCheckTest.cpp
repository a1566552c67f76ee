// The play content check: the shipped levels pass; each missing part is named with its object's path.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "play/ContentCheck.h"
#include "play/Drag.h"
#include "play/Human.h"
#include "play/Water.h"

namespace {

using engine::GameObject;

class ContentCheckTest : public ::testing::Test {
 protected:
  // Drops the loaded prefabs, so each test reads the level files afresh.
  void TearDown() override { engine::Assets::UnloadAll(); }
  // Hands the caller a copy of its own. A case can then spoil it without touching the loaded
  // prefab, which matters because two of the cases start from level01.
  static std::unique_ptr<GameObject> Level(const std::string& path) {
    return engine::CloneHierarchy(engine::Assets::Load<engine::Prefab>(path)->root());
  }
  // The path starts below the root, as in "Sleeper/Hips", while the reported faults begin with the
  // root's name, "Level01". A path that finds nothing throws with its text, so a renamed object
  // ends the test with a clear message and not with a null dereference.
  static GameObject& At(GameObject& root, const std::string& path) {
    engine::Transform* t = root.transform().Find(path);
    if (!t) throw std::logic_error("no " + path);
    return t->gameObject();
  }
};

TEST_F(ContentCheckTest, TheShippedLevelsHoldEveryPart) {
  for (const char* path : {"levels/level01.json", "levels/level02.json", "levels/level03.json"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(PlayContent::Check(*Level(path)), std::vector<std::string>{});
  }
}

struct BreakCase {
  const char* name;
  const char* level;
  std::function<void(GameObject&)> spoil;
  std::string fault;
};

TEST_F(ContentCheckTest, EachMissingPartIsNamedWithItsPath) {
  const BreakCase cases[] = {
      {"a handle without its body part", "levels/level01.json",
       [](GameObject& l) {
         // Only the link is cut. The handle and its joint stay, so the fault must be about the
         // connection and not about a missing component.
         At(l, "Sleeper/Handles/HandleHead").GetComponent<engine::ConfigurableJoint>()->connectedBody =
             nullptr;
       },
       "Level01/Sleeper/Handles/HandleHead: Drag's joint has no connected body part"},
      {"a person without its angry mark", "levels/level02.json",
       [](GameObject& l) { At(l, "Human").GetComponent<Human>()->angry = nullptr; },
       "Level02/Human: Human needs its angry"},
      {"water without its splash", "levels/level03.json",
       [](GameObject& l) { At(l, "Water").GetComponent<Water>()->obj = nullptr; },
       "Level03/Water: Water needs its splash template (obj)"},
      {"no body part tagged End", "levels/level01.json",
       [](GameObject& l) { At(l, "Sleeper/Hips").set_tag("Human"); },
       "Level01: an exit but no body part tagged \"End\""},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<GameObject> level = Level(c.level);
    c.spoil(*level);
    // Compares the whole list, so a spoiled part must give exactly one fault and no side effects
    // elsewhere in the level.
    EXPECT_EQ(PlayContent::Check(*level), std::vector<std::string>{c.fault});
  }
}

}  // namespace
