// Transforms: placement through parents, re-parenting, sibling order, relative lookups, Euler angles and
// look rotations.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/scene/Transform.h"
#include "tests/engine/scene/Probe.h"

namespace scenetest {
namespace {

using engine::EulerDegrees;
using engine::GameObject;
using engine::Quaternion;
using engine::ToEulerDegrees;
using engine::Transform;
using engine::Vector3;
using engine::World;

// An absolute tolerance: it suits coordinates of a few units, as used here, and would be too tight
// for very large ones.
constexpr float kEps = 1e-4f;

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float eps = kEps) {
  // Compares the straight-line distance, not each axis. A NaN component makes the comparison
  // false, so it ends up as a failure.
  if (glm::length(actual - expected) <= eps) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
         << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q are the same rotation), to about `eps` radians. The distance between the unit
// quaternions is used rather than their dot product, which cannot resolve small angles in float.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-5f) {
  const glm::vec4 qa(glm::normalize(a).x, glm::normalize(a).y, glm::normalize(a).z, glm::normalize(a).w);
  const glm::vec4 qb(glm::normalize(b).x, glm::normalize(b).y, glm::normalize(b).z, glm::normalize(b).w);
  // Unit quaternions of rotations t radians apart lie 2 sin(t/4) from each other, which is t/2 for
  // small t; hence eps / 2 below and 2 * apart in the message. The sum covers the case where one
  // of the two is negated.
  const float apart = std::min(glm::length(qa - qb), glm::length(qa + qb));  // about half the angle
  if (apart <= eps / 2) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rotations differ by about " << glm::degrees(2 * apart) << " degrees";
}

// The axis must have unit length, since glm::angleAxis does not normalize it.
Quaternion AxisAngle(float degrees, const Vector3& axis) {
  return glm::angleAxis(glm::radians(degrees), axis);
}

class TransformTest : public SceneTest {
 protected:
  // P at (1, 2, 3), turned 90 degrees about y, scaled 2.
  Transform& MakeParent() {
    Transform& p = GameObject::Create("P").transform();
    p.set_localPosition({1, 2, 3});
    p.set_localRotation(AxisAngle(90, {0, 1, 0}));
    // The same factor on every axis, so a turned child is not skewed and its world scale is a
    // plain product.
    p.set_localScale({2, 2, 2});
    return p;
  }
  static Transform& Create(const char* name, Transform* parent = nullptr) {
    Transform& t = GameObject::Create(name).transform();
    // Passing false keeps the local values, so under a turned and scaled parent the child starts
    // at the parent's origin with no turn of its own. Keeping the world placement would give it
    // local values that cancel the parent's, and the expected numbers would no longer hold.
    if (parent) t.SetParent(parent, false);
    return t;
  }
};

TEST_F(TransformTest, WorldPlacementThroughRotatedScaledParent) {
  Transform& p = MakeParent();
  Transform& c = Create("C", &p);
  c.set_localPosition({1, 0, 0});
  c.set_localRotation(AxisAngle(90, {1, 0, 0}));
  c.set_localScale({1, 2, 3});

  EXPECT_TRUE(Near(c.position(), {1, 2, 1}));  // y-turn takes +x to -z, doubled
  EXPECT_TRUE(SameRotation(c.rotation(), AxisAngle(90, {0, 1, 0}) * AxisAngle(90, {1, 0, 0})));
  // The parent's 2 times the child's (1, 2, 3), axis by axis.
  EXPECT_TRUE(Near(c.lossyScale(), {2, 4, 6}));
  EXPECT_TRUE(Near(c.forward(), {0, -1, 0}));
  // The child's x-turn takes +y to +z, then the parent's y-turn takes +z to +x.
  EXPECT_TRUE(Near(c.up(), {1, 0, 0}));
  // Local (0, 1, 0): scaled to (0, 2, 0), x-turn to (0, 0, 2), plus (1, 0, 0), doubled, y-turn, plus P.
  EXPECT_TRUE(Near(c.TransformPoint({0, 1, 0}), {5, 2, 1}));
  EXPECT_TRUE(Near(c.InverseTransformPoint({5, 2, 1}), {0, 1, 0}));
  EXPECT_TRUE(Near(c.TransformDirection({0, 0, 1}), c.forward()));
  EXPECT_TRUE(Near(c.InverseTransformDirection(c.forward()), {0, 0, 1}));

  // Setting a world position goes backwards through the parent: (0, 0, 0) minus P is (-1, -2, -3),
  // turned back by 90 degrees about y it is (3, -2, -1), and halved it is the (1.5, -1, -0.5)
  // expected below.
  c.set_position({0, 0, 0});
  EXPECT_TRUE(Near(c.localPosition(), {1.5f, -1, -0.5f}));
  EXPECT_TRUE(Near(c.position(), {0, 0, 0}));
  c.set_rotation(engine::IdentityRotation());
  EXPECT_TRUE(SameRotation(c.localRotation(), AxisAngle(-90, {0, 1, 0})));
  c.SetPositionAndRotation({4, 5, 6}, AxisAngle(30, {0, 0, 1}));
  EXPECT_TRUE(Near(c.position(), {4, 5, 6}));
  EXPECT_TRUE(SameRotation(c.rotation(), AxisAngle(30, {0, 0, 1})));
  c.set_eulerAngles({0, 45, 0});
  EXPECT_TRUE(Near(c.eulerAngles(), {0, 45, 0}, 1e-3f));
  // World heading 45 less the parent's 90 is -45, read back as 315.
  EXPECT_TRUE(Near(c.localEulerAngles(), {0, 315, 0}, 1e-3f));

  // Non-uniform scale of an unturned parent scales each axis.
  Transform& q = Create("Q");
  q.set_localScale({2, 3, 4});
  Transform& d = Create("D", &q);
  d.set_localPosition({1, 1, 1});
  EXPECT_TRUE(Near(d.position(), {2, 3, 4}));
  EXPECT_TRUE(Near(d.lossyScale(), {2, 3, 4}));
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement) {
  for (bool keep_world : {true, false}) {
    SCOPED_TRACE(keep_world ? "world placement stays" : "local placement stays");
    // Resets the world between rounds, so the second one does not start with the first one's P and
    // O among its roots.
    TearDown();
    Transform& p = MakeParent();
    Transform& o = Create("O");
    o.set_localPosition({5, 0, 0});
    o.set_localRotation(AxisAngle(45, {0, 0, 1}));
    o.set_localScale({2, 2, 2});

    ASSERT_TRUE(o.SetParent(&p, keep_world));
    EXPECT_EQ(o.parent(), &p);
    if (keep_world) {
      EXPECT_TRUE(Near(o.position(), {5, 0, 0}));
      EXPECT_TRUE(SameRotation(o.rotation(), AxisAngle(45, {0, 0, 1})));
      EXPECT_TRUE(Near(o.lossyScale(), {2, 2, 2}));
      // World scale 2 under a parent scaled 2 leaves a local scale of 1.
      EXPECT_TRUE(Near(o.localScale(), {1, 1, 1}));
    } else {
      EXPECT_TRUE(Near(o.localPosition(), {5, 0, 0}));
      EXPECT_TRUE(SameRotation(o.localRotation(), AxisAngle(45, {0, 0, 1})));
      EXPECT_TRUE(Near(o.localScale(), {2, 2, 2}));
      // Here (5, 0, 0) is doubled to (10, 0, 0), turned to (0, 0, -10) and moved by P to (1, 2,
      // -7).
      EXPECT_TRUE(Near(o.position(), p.TransformPoint({5, 0, 0})));
    }
    const Vector3 world = o.position();
    const Quaternion turn = o.rotation();
    // With no second argument the world placement is kept: for a root, local and world are the
    // same, so the local values must now equal the world ones saved above. The object joins the
    // end of the scene's roots.
    ASSERT_TRUE(o.SetParent(nullptr));
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_TRUE(Near(o.localPosition(), world));
    EXPECT_TRUE(SameRotation(o.localRotation(), turn));
    EXPECT_EQ(World::Get().activeScene().roots().back(), &o.gameObject());
  }
}

TEST_F(TransformTest, SetParentRefusesCyclesAndMixingTemplatesWithLiveObjects) {
  Transform& a = Create("A");
  Transform& b = Create("B", &a);
  Transform& c = Create("C", &b);
  // The new parent may be neither the object itself nor one of its descendants. A refused call
  // returns false and must leave every parent link as it was, which the parent checks below
  // confirm.
  EXPECT_FALSE(a.SetParent(&c));
  EXPECT_FALSE(a.SetParent(&a));
  EXPECT_FALSE(b.SetParent(&c));
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
  EXPECT_EQ(c.parent(), &b);
  EXPECT_TRUE(c.SetParent(&a));  // up the tree is fine
  EXPECT_EQ(a.childCount(), 2u);

  auto tmpl = std::make_unique<GameObject>("T");
  auto part = std::make_unique<GameObject>("Part");
  // The part is moved into the call, so from here on it is reached only through the returned
  // reference. Its parent is the template's transform, which makes it part of the template and not
  // of the live scene.
  GameObject& p = World::Get().Spawn(std::move(part), nullptr, &tmpl->transform());
  EXPECT_FALSE(a.SetParent(&tmpl->transform())) << "a live object cannot join a template";
  EXPECT_FALSE(p.transform().SetParent(&a)) << "a template's part cannot join the world";
  EXPECT_FALSE(p.transform().SetParent(nullptr)) << "a template's part has no scene to be a root of";
  EXPECT_FALSE(tmpl->transform().SetParent(&a));
  EXPECT_EQ(p.transform().parent(), &tmpl->transform());
  EXPECT_EQ(a.parent(), nullptr);

  // A destroyed object's children stay where they were.
  GameObject* dead_child = &c.gameObject();
  // A takes its children B and C with it. The pointer to C can still be used afterwards because
  // destroyed objects keep their memory until EndOfFrame, which this test does not call before
  // using it. A was the only root, so none remain; the template never was one.
  World::DestroyImmediate(&a.gameObject());
  EXPECT_FALSE(dead_child->transform().SetParent(nullptr));
  EXPECT_TRUE(World::Get().Roots().empty());
}

TEST_F(TransformTest, SiblingOrder) {
  Transform& p = Create("P");
  Transform& c0 = Create("c0", &p);
  Transform& c1 = Create("c1", &p);
  Transform& c2 = Create("c2", &p);
  auto order = [&p] {
    std::string names;
    for (size_t i = 0; i < p.childCount(); ++i)
      names += p.GetChild(i)->gameObject().name() + " ";
    return names;
  };
  EXPECT_EQ(order(), "c0 c1 c2 ");
  EXPECT_EQ(c1.GetSiblingIndex(), 1u);
  EXPECT_EQ(c2.GetSiblingIndex(), 2u);
  c0.SetAsLastSibling();
  EXPECT_EQ(order(), "c1 c2 c0 ");
  c0.SetSiblingIndex(1);
  EXPECT_EQ(order(), "c1 c0 c2 ");
  c2.SetAsFirstSibling();
  EXPECT_EQ(order(), "c2 c1 c0 ");
  // An index past the end means last place: c2 leaves the front, c1 and c0 move up, and c2 goes
  // behind them.
  c2.SetSiblingIndex(99);
  EXPECT_EQ(order(), "c1 c0 c2 ");
  EXPECT_EQ(c0.GetSiblingIndex(), 1u);
  EXPECT_EQ(p.GetChild(3), nullptr);
  EXPECT_TRUE(c0.IsChildOf(p));
  EXPECT_TRUE(c0.IsChildOf(c0));
  EXPECT_FALSE(p.IsChildOf(c0));
  EXPECT_EQ(&c0.root(), &p);

  // Roots keep an order too.
  Transform& r1 = Create("R1");
  // P was created first and is root 0, so R1 is root 1 until it moves to the front and pushes P
  // back to 1.
  EXPECT_EQ(r1.GetSiblingIndex(), 1u);
  r1.SetAsFirstSibling();
  EXPECT_EQ(World::Get().Roots().front(), &r1.gameObject());
  EXPECT_EQ(p.GetSiblingIndex(), 1u);
}

TEST_F(TransformTest, FindRelativePath) {
  Transform& root = Create("Root");
  Transform& a = Create("A", &root);
  Transform& b = Create("B", &a);
  Transform& c = Create("C", &b);
  Transform& a2 = Create("A", &root);
  Transform& d = Create("D", &a2);
  // Unlike World::Find, a relative lookup does not skip inactive objects: B itself and C below it
  // must still be found.
  b.gameObject().SetActive(false);
  struct Case {
    const char* path;
    const Transform* from;
    const Transform* expected;
  };
  const Case cases[] = {
      {"A", &root, &a},         {"A/B", &root, &b},   {"A/B/C", &root, &c},     // through an inactive child
      {"B/C", &a, &c},          {"C", &b, &c},        {"A/D", &root, nullptr},  // first A only
      {"D", &root, nullptr},    {"", &root, nullptr}, {"A/Nope", &root, nullptr},
      {"Root", &root, nullptr},  // not itself
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    EXPECT_EQ(k.from->Find(k.path), k.expected);
  }
  // Shows that D does exist under the second A, so the null for "A/D" above comes from the search
  // staying with the first A.
  EXPECT_EQ(a2.Find("D"), &d);
}

// Euler angles in degrees, applied z, then x, then y; read back in [0, 360).
TEST_F(TransformTest, EulerRoundTrip) {
  const Vector3 angles[] = {
      {0, 0, 0},    {30, 0, 0},      {0, 45, 0},         {0, 0, 60},     {10, 20, 30},  {350, 200, 15},
      {45, 359, 1}, {89.5f, 30, 10}, {270.4f, 120, 300}, {89.8f, 10, 5}, {5, 180, 180}, {1e-3f, 0, 0},
  };
  for (const Vector3& e : angles) {
    SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
    const Quaternion q = EulerDegrees(e);
    // In a quaternion product the rightmost factor acts first, so this spells out z, then x, then
    // y independently of EulerDegrees.
    const Quaternion composed =
        AxisAngle(e.y, {0, 1, 0}) * AxisAngle(e.x, {1, 0, 0}) * AxisAngle(e.z, {0, 0, 1});
    EXPECT_TRUE(SameRotation(q, composed));
    const Vector3 back = ToEulerDegrees(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      // The upper bound is strict: adding 360 to a tiny negative angle rounds to exactly 360 in
      // float, which must not be returned in place of 0.
      EXPECT_LT(back[i], 360.0f);
      // The remainder is the shortest signed distance round the circle, so 359.999 read back for 0
      // counts as -0.001 and not as almost a full turn.
      const float diff = std::remainder(back[i] - e[i], 360.0f);
      EXPECT_NEAR(diff, 0.0f, 0.01f) << "axis " << i << " read back as " << back[i];
    }
  }
  // Straight up or down (gimbal lock): the angles are not unique, the rotation is.
  const Vector3 locked[] = {{90, 30, 0}, {270, 0, 40}, {90, 10, 70}, {-90, 200, 20}};
  // With x at 90 the y and z turns share one axis and only y - z matters: {90, 10, 70} is the same
  // rotation as {90, 300, 0}. With x at 270 or -90 it is y + z, so {-90, 200, 20} matches a
  // heading of 220 with no roll. The angles therefore cannot be compared with the input, only the
  // rotations they make.
  for (const Vector3& e : locked) {
    SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
    const Quaternion q = EulerDegrees(e);
    const Vector3 back = ToEulerDegrees(q);
    EXPECT_TRUE(SameRotation(EulerDegrees(back), q));
    // The remainder lets a roll just below 360 count as close to 0.
    EXPECT_NEAR(std::remainder(back.z, 360.0f), 0.0f, 1e-3f) << "the roll goes into the heading";
  }
}

TEST_F(TransformTest, LookRotation) {
  struct Case {
    Vector3 forward, up;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, 1, 0}, {0, 1, 0}},
      {{0, -3, 4}, {0, 1, 0}}, {{1, 2, 3}, {1, 0, 0}}, {{0, 1, 0}, {0, 1, 0}},  // along up: forward wins
      {{0, 0, 5}, {0, 0, 1}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.forward.x << ", " << k.forward.y << ", " << k.forward.z);
    const Quaternion q = engine::LookRotation(k.forward, k.up);
    const Vector3 f = q * Vector3(0, 0, 1);
    const Vector3 u = q * Vector3(0, 1, 0);
    // The forward vectors need not have unit length, so the result is compared with the normalized
    // direction.
    EXPECT_TRUE(Near(f, glm::normalize(k.forward)));
    EXPECT_NEAR(glm::length(u), 1.0f, kEps);
    EXPECT_NEAR(glm::dot(u, f), 0.0f, kEps);
    // Up is as close to the requested up as forward allows: the up vector's part across forward.
    const Vector3 across = k.up - glm::dot(k.up, glm::normalize(k.forward)) * glm::normalize(k.forward);
    // For forward (0, -3, 4) and up (0, 1, 0), the part across is (0, 0.64, 0.48), so u must be
    // (0, 0.8, 0.6). When forward lies along up nothing is left across, and normalizing it would
    // divide by zero; for those cases only the length and the right angle are checked.
    if (glm::length(across) > 1e-3f) {
      EXPECT_TRUE(Near(u, glm::normalize(across)));
    }
  }
  EXPECT_TRUE(SameRotation(engine::LookRotation({0, 0, 1}), engine::IdentityRotation()));
  EXPECT_TRUE(SameRotation(engine::LookRotation({0, 0, -1}), AxisAngle(180, {0, 1, 0})));
  // A zero forward gives no direction to look in, and the result is the identity rotation.
  EXPECT_TRUE(SameRotation(engine::LookRotation({0, 0, 0}), engine::IdentityRotation()));

  Transform& t = Create("T");
  t.set_localPosition({1, 0, 0});
  // From (1, 0, 0) the direction to the target is (0, 0, -5): LookAt takes a world point, not a
  // direction.
  t.LookAt({1, 0, -5});
  EXPECT_TRUE(Near(t.forward(), {0, 0, -1}));
  t.LookAt(t.position());  // no direction: stays as it is
  EXPECT_TRUE(Near(t.forward(), {0, 0, -1}));
}

}  // namespace
}  // namespace scenetest
