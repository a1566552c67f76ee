// Water: everything that falls in splashes (a pooled effect, collected after a second); only the sleeper's
// body loses the level, and it does so whatever the state of play.
#include <gtest/gtest.h>

#include "common/GameObjectPool.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/play/PlaySupport.h"
#include "play/Water.h"

namespace play_test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Every test here starts with play running in level 3, whose "Water" object is the pool that Drop
// aims at.
class WaterTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartGame();
    EnterLevel(3);
  }
  // A small body dropped into the pool.
  static GameObject& Drop(const std::string& tag) {
    const Vector3 pool = Find("Water").transform().position();
    GameObject& o = GameObject::Create("Dropped");
    o.transform().SetParent(&level().transform());
    // With an empty tag the object keeps the one it was created with and so counts as a prop;
    // "Human" makes it count as the sleeper.
    if (!tag.empty()) o.set_tag(tag);
    o.transform().set_position(pool + Vector3(0, 0.8f, 0));
    o.AddComponent<engine::BoxCollider>().size = {0.1f, 0.1f, 0.1f};
    o.AddComponent<engine::Rigidbody>();
    return o;
  }
  static std::vector<engine::Ref<GameObject>>* Splashes() {
    return Common::GameObjectPool::Instance().GetListWithType("shuihua");
  }
};

TEST_F(WaterTest, APropSplashesWithAPooledEffectAndTheLevelGoesOn) {
  GameObject& thing = Drop("");
  Seconds(0.4);
  auto* splashes = Splashes();
  ASSERT_NE(splashes, nullptr);
  ASSERT_EQ(splashes->size(), 1u);
  // The plain pointer is kept over later frames, which holds because the pool switches a splash
  // off instead of destroying it.
  GameObject* splash = (*splashes)[0].get();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(splash->activeInHierarchy());
  // Height is left out, since the thing goes on falling after the splash appears.
  EXPECT_NEAR(splash->transform().position().x, thing.transform().position().x, 0.05);
  EXPECT_NEAR(splash->transform().position().z, thing.transform().position().z, 0.05);
  EXPECT_FALSE(game().IsGameOver);
  EXPECT_FALSE(Find("Water").GetComponent<Water>()->audioSource->isPlaying());
  // The splash began at some point in the first 0.4 s, so by 1.4 s its one second is over.
  Seconds(1);
  EXPECT_FALSE(splash->activeInHierarchy()) << "given back after a second";
  Drop("");
  Seconds(0.4);
  EXPECT_EQ(Splashes()->size(), 1u) << "the free splash is reused";
  // The same object active again, with the list still at one entry, shows reuse and not a new
  // splash.
  EXPECT_TRUE(splash->activeInHierarchy());
}

TEST_F(WaterTest, TheSleepersBodyLosesTheLevelEvenAfterAWin) {
  Drop("Human");
  Seconds(0.4);
  EXPECT_TRUE(game().IsGameOver);
  EXPECT_EQ(game().LoseTime, 1);
  EXPECT_TRUE(Find("Water").GetComponent<Water>()->audioSource->isPlaying());
  EXPECT_EQ(Splashes()->size(), 1u);

  // The count going from 1 to 2 after a win shows that the water does not look at the state of
  // play.
  game().ChangeGameState(GameState::Win);
  Drop("Human");
  Seconds(0.4);
  EXPECT_EQ(game().LoseTime, 2) << "the water asks for the loss again";
}

}  // namespace
}  // namespace play_test
