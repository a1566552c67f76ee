/*
 * Checks how the object pool hands out, reuses and collects instances of one small prefab.
 * Splash() asks the pool for an instance, CollectObject gives it back at once or after a delay,
 * and PoolProbe counts the resets an instance receives. An instance counts as free when it is not
 * active in the hierarchy, so the tests steer reuse by switching objects off. Delays run on game
 * time, which the time fixture steps frame by frame.
 */
#include <gtest/gtest.h>

#include "common/GameObjectPool.h"
#include "common/IResetable.h"
#include "engine/assets/Prefab.h"
#include "engine/reflect/Class.h"
#include "engine/runtime/Loop.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/time/TimeFixture.h"

namespace {

class PoolProbe : public engine::Behaviour, public Common::IResetable {
  TIPTOE_CLASS(PoolProbe)
  int resets = 0;
  void OnReset() override { ++resets; }
};

}  // namespace

// The prefab text names this component by type, so it has to be registered before the fixture
// loads it.
TIPTOE_REFLECT(PoolProbe, engine::Behaviour) {
  t.field("resets", &PoolProbe::resets);
}

namespace {

using Common::GameObjectPool;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

class GameObjectPoolTest : public engine::time_test::TimeTest {
 protected:
  void SetUp() override {
    TimeTest::SetUp();
    splash_ = engine::Prefab::FromJson(
        engine::Json::parse(
            R"({"name": "shuihua", "components": [{"type": "Transform", "localScale": [2, 2, 2]},
                                                                    {"type": "PoolProbe"}]})"),
        "splash.json");
  }
  GameObject& Splash(Vector3 pos = {}, engine::Transform* parent = nullptr, bool local = false) {
    return GameObjectPool::Instance().CreateObject("shuihua", *splash_, pos, engine::IdentityRotation(),
                                                   parent, local);
  }
  std::unique_ptr<engine::Prefab> splash_;
};

TEST_F(GameObjectPoolTest, ReusesTheEarliestFreeInstanceFirst) {
  GameObjectPool& pool = GameObjectPool::Instance();
  EXPECT_EQ(pool.GetListWithType("shuihua"), nullptr);
  GameObject& a = Splash();
  ASSERT_NE(pool.GetListWithType("shuihua"), nullptr);
  EXPECT_EQ(pool.GetListWithType("shuihua")->size(), 1u);
  GameObject& b = Splash();
  EXPECT_NE(&a, &b);
  // Given back in the reverse of creation order, so getting a first shows that the pool goes by
  // age and not by the order of return.
  pool.CollectObject(b);
  pool.CollectObject(a);
  EXPECT_FALSE(a.activeInHierarchy()) << "a delay of 0 collects at once";
  EXPECT_EQ(&Splash(), &a) << "with two free, the one made first";
  EXPECT_EQ(&Splash(), &b);
  EXPECT_EQ(pool.GetListWithType("shuihua")->size(), 2u);
  // a was handed out twice, when made and when reused: 2 resets.
  EXPECT_EQ(a.GetComponent<PoolProbe>()->resets, 2) << "every hand-out resets, the first included";
}

TEST_F(GameObjectPoolTest, PlacesInWorldOrParentSpaceAndKeepsTheScale) {
  GameObject& room = GameObject::Create("Room");
  room.transform().set_position({10, 0, 0});
  GameObject& world = Splash({1, 2, 3}, &room.transform(), false);
  EXPECT_EQ(world.transform().parent(), &room.transform());
  EXPECT_EQ(world.transform().position(), Vector3(1, 2, 3));
  EXPECT_EQ(world.transform().localScale(), Vector3(2, 2, 2));
  GameObject& local = Splash({1, 2, 3}, &room.transform(), true);
  // Room stands at x 10, so local x 1 lands at world x 11, while the world-space call above
  // ignored the room's offset.
  EXPECT_EQ(local.transform().position(), Vector3(11, 2, 3));
}

TEST_F(GameObjectPoolTest, DelayedCollectionWaitsGameTime) {
  GameObject& splash = Splash();
  GameObjectPool::Instance().CollectObject(splash, 1);
  // The checks bracket the one-second delay: still active after 59 steps, inactive after 61.
  Step(59);
  EXPECT_TRUE(splash.activeSelf());
  Step(2);
  EXPECT_FALSE(splash.activeSelf()) << "inactive after one second of game time";

  GameObject& again = Splash();
  EXPECT_EQ(&again, &splash);
  engine::Time::SetTimeScale(0);
  GameObjectPool::Instance().CollectObject(again, 1);
  Step(120);
  EXPECT_TRUE(again.activeSelf()) << "no game time passes at a time scale of 0";
  engine::Time::SetTimeScale(1);
}

TEST_F(GameObjectPoolTest, AnObjectUnderAnInactiveParentIsFreeAndADestroyedOneIsSkipped) {
  GameObject& holder = GameObject::Create("Holder");
  GameObject& first = Splash({}, &holder.transform());
  holder.SetActive(false);
  EXPECT_TRUE(first.activeSelf());
  GameObject& next = Splash();
  EXPECT_EQ(&next, &first) << "its own flag is on, but it is not active in the hierarchy";

  engine::World::DestroyImmediate(&next);
  GameObject& fresh = Splash();
  EXPECT_NE(&fresh, &next);
  // The destroyed instance's entry plus the one for fresh make 2.
  EXPECT_EQ(GameObjectPool::Instance().GetListWithType("shuihua")->size(), 2u) << "entries are never removed";
}

}  // namespace
