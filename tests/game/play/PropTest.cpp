// Props in the game scene: the contact dispatch by layer and the noise it adds, the cactus's speed rule,
// the bottle's height rule, and the one-second wake-up chain of the creatures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/EventMgr.h"
#include "core/SettingMgr.h"
#include "core/WakeUpEvent.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/play/PlaySupport.h"
#include "play/Baby.h"
#include "play/BeiZi.h"
#include "play/Bottle.h"
#include "play/Cat.h"
#include "play/Clock.h"
#include "play/Human.h"
#include "play/HumanFace.h"
#include "play/XianRenZhang.h"
#include "ui/UIMgr.h"

namespace play_test {
namespace {

using engine::GameObject;
using engine::Vector3;

// The layers by which a prop tells the floor from the sleeper's body; a ball on layer 0 draws no
// response.
constexpr int kGround = 8;
constexpr int kPlayer = 9;

// Listeners are bound to this object's address while it lives on the test's stack, so each test
// must remove its listener before it returns.
struct WakeCounter {
  int count = 0;
  void On(CommonEventArgs&) { ++count; }
};

class PropTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    StartGame();
  }
  // Without damping, meter checks can compare exact sums such as 2 * cat.Value even after many
  // frames.
  void Play(int level) {
    EnterLevel(level);
    SettingMgr::Instance().speedData->damp = 0;  // the meter keeps what props add
  }
  // Spawned under the level, so that loading the next level clears them away.
  template <class T>
  static T& Spawn(const std::string& prefab, const Vector3& at) {
    // The parent is the current level, so a level must be loaded first; level() throws otherwise.
    GameObject& o = engine::Instantiate(*engine::Assets::Load<engine::Prefab>("prefabs/play/" + prefab), at,
                                        engine::IdentityRotation(), &level().transform());
    T* prop = o.GetComponent<T>();
    if (!prop) throw std::logic_error(prefab + " has no such prop");
    return *prop;
  }
  static engine::Rigidbody& Ball(int layer, const Vector3& at, const Vector3& velocity) {
    GameObject& ball = GameObject::Create("Ball");
    ball.transform().SetParent(&level().transform());
    ball.set_layer(layer);
    ball.transform().set_position(at);
    auto& shape = ball.AddComponent<engine::SphereCollider>();
    shape.radius = 0.08f;
    shape.bounciness = 1;  // it bounces off what it hits instead of resting against it
    auto& body = ball.AddComponent<engine::Rigidbody>();
    // Without gravity the ball keeps its height and flies straight at the prop.
    body.useGravity = false;
    body.set_velocity(velocity);
    return body;
  }
  static GameObject& BodyPart(const std::string& name) { return Find(name); }
  static engine::Rigidbody* BodyOf(const std::string& name) {
    return Find(name).GetComponent<engine::Rigidbody>();
  }
  // Counts whole lines that match exactly, so the caller must give the object's name and the full
  // message.
  int LogCount(const std::string& line) const {
    const auto lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  static void AddToMeter(float v) { UIMgr::Instance().GamePanel->SetSliderValue(v); }
};

struct ContactCase {
  const char* name;
  int layer;
  bool plainBase;  // a bare PropBase rather than a cat
  int playerLines;
  int groundLines;  // at least this many
  bool noise;
};

TEST_F(PropTest, FirstContactsAreToldApartByTheOtherObjectsLayer) {
  const ContactCase cases[] = {
      {"the body", kPlayer, false, 1, 0, true},
      {"the floor's layer", kGround, false, 0, 1, false},
      {"any other layer", 0, false, 0, 0, false},
      {"the body on a bare prop", kPlayer, true, 1, 0, false},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.name);
    Play(1);
    ClearLog();
    PropBase* prop = nullptr;
    if (c.plainBase) {
      GameObject& o = GameObject::Create("Crate");
      o.transform().SetParent(&level().transform());
      o.transform().set_position({-1.6f, 0.15f, 3.0f});
      o.AddComponent<engine::BoxCollider>().size = {0.3f, 0.3f, 0.3f};
      o.AddComponent<engine::AudioSource>();
      prop = &o.AddComponent<PropBase>();
      // The value is not zero on purpose: a bare prop logs the touch but leaves the meter at 0,
      // which shows that the noise comes from the derived prop and not from the base.
      prop->Value = 0.3f;
    } else {
      Cat& cat = Spawn<Cat>("cat.json", {-1.6f, 0, 3.0f});
      cat.gameObject().GetComponent<engine::Rigidbody>()->isKinematic = true;  // the ball cannot push it
      prop = &cat;
    }
    const std::string name = prop->gameObject().name();
    // The ball starts 0.7 short of the prop's centre at 3 units per second. It meets the crate's
    // face at z 2.85 when its own centre is at 2.77, after about 0.16 s, well within the 0.6 s
    // run.
    Ball(c.layer, {-1.6f, 0.15f, 2.3f}, {0, 0, 3});
    Seconds(0.6);
    EXPECT_EQ(LogCount(name + " :被玩家触发效果!"), c.playerLines);
    EXPECT_GE(LogCount(name + " :触发地板效果!"), c.groundLines);
    // One Value exactly, so the bounce must count as a single touch.
    EXPECT_FLOAT_EQ(Meter(), c.noise ? prop->Value : 0.0f);
  }
}

TEST_F(PropTest, ContactsAreIgnoredWhilePlayIsNotRunning) {
  EnterLevel(2, false);
  Cat& cat = Find("Cat").GetComponent<Cat>() ? *Find("Cat").GetComponent<Cat>() : Spawn<Cat>("cat.json", {});
  ClearLog();
  // Contact is called directly, so the result depends on the state of play alone and not on a
  // collision taking place.
  cat.Contact(&BodyPart("HandL"), BodyOf("HandL"));
  EXPECT_EQ(Lines(), std::vector<std::string>{});
  EXPECT_FLOAT_EQ(Meter(), 0);
  EXPECT_TRUE(cat.ZZ()->activeSelf());
}

struct CactusCase {
  const char* name;
  int layer;
  float speed;
  bool playing;
  float expected;  // in units of: 1 = Value, 2 = MaxValue, 0 = nothing
};

TEST_F(PropTest, TheCactusAddsItsMaximumForABodyPartAtOneUnitPerSecondOrFaster) {
  const CactusCase cases[] = {
      {"slower", kPlayer, 0.999f, true, 1},
      {"exactly 1", kPlayer, 1.0f, true, 2},
      {"faster", kPlayer, 2.5f, true, 2},
      {"not the body", kGround, 2.5f, true, 0},
      {"play not running", kPlayer, 2.5f, false, 0},
  };
  Play(1);
  XianRenZhang& cactus = Spawn<XianRenZhang>("cactus.json", {-1.6f, 0, 3.0f});
  for (const CactusCase& c : cases) {
    SCOPED_TRACE(c.name);
    // With damping off, the noise of one row would otherwise carry over into the next.
    UIMgr::Instance().GamePanel->ResetSlider();
    // The flag is set directly, without a state change, so the level and the cactus stay as they
    // are between rows.
    game().IsGameOver = !c.playing;
    // The ball is made well away from the cactus and no frame runs before Contact, so the cactus
    // reads exactly the speed given. That is what lets 0.999 and 1.0 fall on different sides of
    // the limit.
    engine::Rigidbody& part = Ball(c.layer, {2, 0.5f, 4}, {c.speed, 0, 0});
    ClearLog();
    cactus.Contact(&part.gameObject(), &part);
    const float expected = c.expected == 2 ? cactus.MaxValue : c.expected == 1 ? cactus.Value : 0.0f;
    EXPECT_FLOAT_EQ(Meter(), expected);
    EXPECT_EQ(Lines(), std::vector<std::string>{}) << "the cactus writes nothing";
    engine::World::DestroyImmediate(&part.gameObject());
  }
  // If the two values were equal, the rows for slower and faster touches could not be told apart.
  EXPECT_GT(cactus.MaxValue, cactus.Value);
}

TEST_F(PropTest, TheNoiseThatFillsTheMeterNamesItsPropAndLosesTheLevelNextFrame) {
  Play(2);
  Cat& cat = *Find("Cat").GetComponent<Cat>();
  // Brings the meter close enough to full that one touch of the cat fills it.
  AddToMeter(0.9f);
  cat.Contact(&BodyPart("HandL"), BodyOf("HandL"));
  EXPECT_EQ(game().hideName, "Cat");
  // The touch records the name at once, but the loss is decided only when the next frame runs.
  EXPECT_FALSE(game().IsGameOver);
  Frame();
  EXPECT_TRUE(game().IsGameOver);
  EXPECT_EQ(game().LoseTime, 1);
}

// `authored` is the flag set before the first frame and `breakable` the flag expected after it.
// Over a floor the starting height decides, so the first three rows flip the authored value; over
// no floor it stays as authored.
struct BottleCase {
  const char* name;
  Vector3 at;
  bool authored;
  bool breakable;
};

TEST_F(PropTest, ABottleBreaksOnlyWhenItStartsHigherThanItsHeightAboveTheFloor) {
  const BottleCase cases[] = {
      {"on the floor", {-1.6f, 0.17f, 3.0f}, true, false},
      {"a little above the floor", {-1.6f, 0.45f, 3.0f}, true, false},
      {"high above the floor", {-1.6f, 0.9f, 3.0f}, false, true},
      {"over no floor, authored breakable", {20, 1, 20}, true, true},
      {"over no floor, authored unbreakable", {20, 1, 20}, false, false},
  };
  for (const BottleCase& c : cases) {
    SCOPED_TRACE(c.name);
    Play(1);
    Bottle& bottle = Spawn<Bottle>("bottle.json", c.at);
    // Must be set before the first frame, which is when the bottle measures its height and may
    // replace the flag.
    bottle.isCanBroken = c.authored;
    EXPECT_FALSE(bottle.borke->activeSelf()) << "the pieces hide at creation";
    Frame();
    EXPECT_EQ(bottle.isCanBroken, c.breakable);
    if (c.at.x > 10) continue;  // it falls forever
    Seconds(1.5);
    EXPECT_EQ(bottle.borke->activeSelf(), c.breakable);
    EXPECT_EQ(bottle.Effect->activeSelf(), c.breakable);
    EXPECT_EQ(bottle.mesh->activeSelf(), !c.breakable);
    EXPECT_EQ(bottle.audioSource->isPlaying(), c.breakable);
    // A single Value means that the fall and any settling afterwards count as one floor contact.
    EXPECT_FLOAT_EQ(Meter(), c.breakable ? bottle.Value : 0.0f);
  }
}

TEST_F(PropTest, ABrokenBottleAddsItsNoiseAgainAtEveryFloorContactAndNeverReactsToTheBody) {
  Play(1);
  Bottle& bottle = Spawn<Bottle>("bottle.json", {-1.6f, 0.9f, 3.0f});
  Seconds(1.5);
  ASSERT_TRUE(bottle.borke->activeSelf());
  EXPECT_FLOAT_EQ(Meter(), bottle.Value);
  UIMgr::Instance().GamePanel->ResetSlider();
  GameObject& floor = Find("Floor");
  // The floor has no rigidbody to pass, so null goes in its place. Each call adds one Value
  // although the bottle is already broken, hence the 2 * Value below.
  bottle.Contact(&floor, nullptr);
  bottle.Contact(&floor, nullptr);
  EXPECT_FLOAT_EQ(Meter(), 2 * bottle.Value);
  bottle.Contact(&BodyPart("HandL"), BodyOf("HandL"));
  EXPECT_FLOAT_EQ(Meter(), 2 * bottle.Value);
}

TEST_F(PropTest, ABottleOnTheTableStaysThereWhileNothingTouchesIt) {
  Play(2);
  Bottle& bottle = *Find("Bottle").GetComponent<Bottle>();
  EXPECT_TRUE(bottle.isCanBroken);
  // Read after EnterLevel has let the level settle, so the 0.05 limit measures drift during play
  // and not the first drop onto the table.
  const Vector3 start = bottle.transform().position();
  Seconds(5);
  EXPECT_LT(glm::distance(bottle.transform().position(), start), 0.05f);
  EXPECT_TRUE(bottle.mesh->activeSelf());
  EXPECT_FLOAT_EQ(Meter(), 0);
}

// Touches at 0 and 0.5 s are due to wake the others at 1.0 and 1.5 s. The checks fall between
// those moments: no wake-up at 0.5, one at 1.05 and two at 1.55.
TEST_F(PropTest, ACreatureWakesTheOtherCreaturesOneSecondAfterEachTouch) {
  Play(2);
  WakeCounter wakes;
  EventMgr::Instance().AddListener(WakeUpEvent::EventId,
                                   EventMgr::EventDelegate::Bind(&wakes, &WakeCounter::On));
  Cat& cat = *Find("Cat").GetComponent<Cat>();
  Human& human = *Find("Human").GetComponent<Human>();
  Bottle& bottle = *Find("Bottle").GetComponent<Bottle>();
  // HumanFace sits on the eyes' object, not on the one that carries Human.
  HumanFace& face = *human.eyes->gameObject().GetComponent<HumanFace>();

  cat.Contact(&BodyPart("HandL"), BodyOf("HandL"));
  EXPECT_FLOAT_EQ(Meter(), cat.Value);
  EXPECT_FALSE(cat.ZZ()->activeSelf());
  EXPECT_EQ(cat.Anim()->lastTrigger(), "IsTouch");
  EXPECT_TRUE(cat.audioSource->isPlaying());
  // The touch's own sound is stopped here and again after the second touch, so that a playing
  // source later on could only come from a wake-up.
  cat.audioSource->Stop();
  Seconds(0.5);
  // A second touch inside the first one's delay neither cancels nor replaces it; each sends its
  // own wake-up.
  cat.Contact(&BodyPart("HandL"), BodyOf("HandL"));
  EXPECT_FLOAT_EQ(Meter(), 2 * cat.Value);
  cat.audioSource->Stop();
  EXPECT_EQ(wakes.count, 0);
  EXPECT_FALSE(human.angry->activeSelf());
  EXPECT_EQ(face.eyeState, EyeState::Close);

  Seconds(0.55);
  EXPECT_EQ(wakes.count, 1);
  EXPECT_TRUE(human.angry->activeSelf());
  EXPECT_FALSE(human.ZZ()->activeSelf());
  EXPECT_EQ(face.eyeState, EyeState::Open);
  EXPECT_FALSE(cat.audioSource->isPlaying()) << "the sender does not play again";
  EXPECT_FALSE(bottle.Anim()->lastTrigger()) << "a thing is not woken";
  Seconds(0.5);
  EXPECT_EQ(wakes.count, 2);
  EXPECT_FLOAT_EQ(human.eyes->GetBlendShapeWeight(0), 0) << "the eyes are open";
  EXPECT_FLOAT_EQ(Meter(), 2 * cat.Value) << "waking makes no noise";
  // The delegate is built anew, so removal relies on a match by object and method. Keep to EXPECT
  // between adding and removing: an ASSERT would return early and leave a listener bound to a dead
  // counter.
  EventMgr::Instance().RemoveListener(WakeUpEvent::EventId,
                                      EventMgr::EventDelegate::Bind(&wakes, &WakeCounter::On));
}

TEST_F(PropTest, ARestartWithinTheSecondDropsThePendingWakeUp) {
  Play(2);
  WakeCounter wakes;
  EventMgr::Instance().AddListener(WakeUpEvent::EventId,
                                   EventMgr::EventDelegate::Bind(&wakes, &WakeCounter::On));
  Find("Cat").GetComponent<Cat>()->Contact(&BodyPart("HandL"), BodyOf("HandL"));
  Seconds(0.5);
  EnterLevel(2);
  // The touch was already 0.5 s old at the restart, so a timer that survived would have fired by
  // now.
  Seconds(1);
  EXPECT_EQ(wakes.count, 0);
  // The human is looked up again because the restart replaced the level's objects.
  EXPECT_FALSE(Find("Human").GetComponent<Human>()->angry->activeSelf());
  EventMgr::Instance().RemoveListener(WakeUpEvent::EventId,
                                      EventMgr::EventDelegate::Bind(&wakes, &WakeCounter::On));
}

TEST_F(PropTest, TheBabyCriesAndTheClockRingsWhenTheBodyTouchesThem) {
  Play(3);
  Baby& baby = *Find("Baby").GetComponent<Baby>();
  Clock& clock = *Find("Clock").GetComponent<Clock>();
  EXPECT_FLOAT_EQ(baby.mesh->GetBlendShapeWeight(0), 100);
  EXPECT_FALSE(baby.cry->activeSelf());
  EXPECT_FALSE(clock.effect1->activeSelf());

  baby.Contact(&BodyPart("HandR"), BodyOf("HandR"));
  // The touch swaps two face shapes: weight 0 falls from 100 to 0 and weight 1 takes its place.
  EXPECT_FLOAT_EQ(baby.mesh->GetBlendShapeWeight(0), 0);
  EXPECT_FLOAT_EQ(baby.mesh->GetBlendShapeWeight(1), 100);
  EXPECT_TRUE(baby.cry->activeSelf());
  EXPECT_TRUE(baby.audioSource->isPlaying());
  clock.Contact(&BodyPart("HandR"), BodyOf("HandR"));
  EXPECT_TRUE(clock.effect1->activeSelf());
  EXPECT_TRUE(clock.effect2->activeSelf());
  EXPECT_FLOAT_EQ(Meter(), baby.Value + clock.Value);
  clock.audioSource->Stop();
  // Runs past the one-second delay that began with the baby's touch, with the clock's own sound
  // stopped beforehand.
  Seconds(1.1);
  EXPECT_FALSE(clock.audioSource->isPlaying()) << "a clock is not a creature: the wake-ups pass it by";
}

TEST_F(PropTest, TheQuiltPlaysItsShowWhenPlayStartsAndTheSleepingPersonIgnoresContact) {
  EnterLevel(1, false);
  BeiZi& quilt = *Find("BeiZi").GetComponent<BeiZi>();
  EXPECT_TRUE(quilt.ZZ()->activeSelf());
  game().ChangeGameState(GameState::Gaming);
  // No frame runs after the state change, so the quilt must react within ChangeGameState itself.
  EXPECT_FALSE(quilt.ZZ()->activeSelf());
  EXPECT_EQ(quilt.Anim()->lastTrigger(), "IsTouch");
  EXPECT_TRUE(quilt.audioSource->isPlaying());

  EnterLevel(2);
  Human& human = *Find("Human").GetComponent<Human>();
  // Drops what loading the level logged, so that any line left comes from the contact.
  ClearLog();
  human.Contact(&BodyPart("HandL"), BodyOf("HandL"));
  EXPECT_EQ(Lines(), std::vector<std::string>{});
  EXPECT_FALSE(human.angry->activeSelf());
}

}  // namespace
}  // namespace play_test
