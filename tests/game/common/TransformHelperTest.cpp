/*
 * Exercises the transform and game-object helpers on small hierarchies built in code, with no
 * assets loaded. The fixture empties the shared engine world around each test, and its static
 * helpers create named nodes, attach labelled components and compare vectors within a tolerance.
 * The search, turning and one-axis edit tests run from tables, tracing the current row so that a
 * failure names it. Tests that loop over such rows and change a node reset the world again for
 * each row. The last tests check that layer changes reach inactive objects while the time-scale
 * switches skip them.
 */
#include "common/TransformHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GameObjectHelper.h"
#include "engine/reflect/Class.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/World.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// A component that carries only a label, so a test can tell which instance a helper returned and
// in what order.
class Tagged : public engine::Behaviour {
  TIPTOE_CLASS(Tagged)

 public:
  std::string label;
};
TIPTOE_REFLECT(Tagged, engine::Behaviour) {}

// Tests never destroy what they create. The resets do that, so no reference to a node may be used
// after the next reset.
class TransformHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::World::Reset(); }
  void TearDown() override { engine::World::Reset(); }

  // A new object named `name` under `parent` (a root when null).
  static GameObject& Node(const std::string& name, GameObject* parent = nullptr) {
    // Children are attached in call order, and the search tests rely on that being the sibling
    // order.
    GameObject& go = GameObject::Create(name);
    if (parent) go.transform().SetParent(&parent->transform(), false);
    return go;
  }
  static Tagged& Tag(GameObject& go, const std::string& label) {
    Tagged& t = go.AddComponent<Tagged>();
    t.label = label;
    return t;
  }
  // Rotations and parent-space conversions round, so each component may differ by up to 1e-4 where
  // exact equality would fail.
  static void ExpectNear(const Vector3& actual, const Vector3& expected) {
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "component " << i;
  }
};

// Tracing "C": root has no direct child C, so A's subtree is searched before B's. A has no direct
// C either and its B is a leaf, so the match is the one below X, and the C directly under root's
// own B is never reached.
TEST_F(TransformHelperTest, FindChildByNameLooksAtDirectChildrenFirstThenEachSubtreeInOrder) {
  // root
  // ├─ A
  // │  ├─ B
  // │  └─ X (inactive)
  // │     └─ C
  // └─ B
  //    ├─ C
  //    └─ D
  GameObject& root = Node("root");
  GameObject& a = Node("A", &root);
  Node("B", &a);
  GameObject& x = Node("X", &a);
  Node("C", &x);
  GameObject& b = Node("B", &root);
  Node("C", &b);
  Node("D", &b);
  x.SetActive(false);

  const Transform& start = root.transform();
  struct Case {
    const char* name;
    const char* expected;  // path from root, or null for none
  };
  const Case cases[] = {
      {"B", "B"},         // the direct child, not A's child of the same name
      {"C", "A/X/C"},     // the earlier sibling's deeper (and inactive) match beats B's direct child
      {"D", "B/D"},       // found after A's whole subtree came up empty
      {"X/C", "A/X/C"},   // a relative path, matched below A
      {"root", nullptr},  // the start node never matches itself
      {"Z", nullptr},    {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The expected node is resolved by its full path and compared by address, which tells apart
    // the two nodes named B and the two named C.
    const Transform* expected = c.expected ? start.Find(c.expected) : nullptr;
    // Without this check a mistyped path would give null, and a search that wrongly found nothing
    // would then pass.
    if (c.expected) {
      ASSERT_NE(expected, nullptr);
    }
    EXPECT_EQ(TransformHelper::FindChildByName(start, c.name), expected);
  }
  EXPECT_EQ(TransformHelper::FindChildByName(*start.Find("B/D"), "D"), nullptr);  // a leaf has no children
}

TEST_F(TransformHelperTest, GetAllChildCompontentWalksBreadthFirstFromTheStartNode) {
  // root(r)
  // ├─ A(a1, a2)
  // │  └─ A1(a1x)
  // ├─ B
  // │  └─ B1(b1x)
  // └─ C(c, inactive)
  GameObject& root = Node("root");
  Tag(root, "r");
  GameObject& a = Node("A", &root);
  Tag(a, "a1");
  Tag(a, "a2");  // a node contributes its first component only
  Tag(Node("A1", &a), "a1x");
  GameObject& b = Node("B", &root);
  // B itself has no Tagged, so b1x appears in the result only if the walk continues through nodes
  // that contribute nothing.
  Tag(Node("B1", &b), "b1x");
  GameObject& c = Node("C", &root);
  Tag(c, "c");
  c.SetActive(false);

  std::vector<std::string> labels;
  for (Tagged* t : TransformHelper::GetAllChildCompontent<Tagged>(root.transform()))
    labels.push_back(t->label);
  EXPECT_EQ(labels, (std::vector<std::string>{"r", "a1", "c", "a1x", "b1x"}));  // depth-first: r a1 a1x b1x c

  // The start node B has no component of its own, so the single result is b1x from its child.
  EXPECT_TRUE(TransformHelper::GetAllChildCompontent<Tagged>(b.transform()).size() == 1u);
  EXPECT_TRUE(TransformHelper::GetAllChildCompontent<Tagged>(Node("empty").transform()).empty());
}

// The second call must find what the first one added. Comparing addresses shows that both helper
// classes return that same instance, and the final count rules out a duplicate.
TEST_F(TransformHelperTest, GetOrAddAddsAtMostOneComponent) {
  GameObject& go = Node("item");
  Tagged& first = TransformHelper::GetOrAddCompontent<Tagged>(go.transform());
  EXPECT_EQ(&TransformHelper::GetOrAddCompontent<Tagged>(go.transform()), &first);
  EXPECT_EQ(&GameObjectHelper::GetOrAddComponent<Tagged>(go), &first);
  EXPECT_EQ(go.GetComponents<Tagged>().size(), 1u);
}

TEST_F(TransformHelperTest, LookAtDirectionTurnsByTheClampedFactor) {
  const Vector3 east(1, 0, 0);
  // Half of the 90 degree turn from +z to +x, so the halfway forward is about (0.707, 0, 0.707).
  const float half_turn = glm::radians(45.0f);
  struct Case {
    const char* what;
    Vector3 direction;
    float speed, delta;
    Vector3 forward;  // expected forward afterwards, starting from +z
  };
  // The turning factor is speed times delta, clamped to 0..1: 1 * 0.5 gives one half, 1e9 / 60 is
  // cut to 1 and -5 * 1 is raised to 0. The two untouched rows use a huge speed so that any turn
  // at all would show.
  const Case cases[] = {
      {"zero direction: untouched", Vector3(0), 1e9f, 1, engine::kForward},
      {"below the zero threshold: untouched", Vector3(1e-6f, 0, 0), 1e9f, 1, engine::kForward},
      {"huge speed: snaps to the target", east, 1e9f, 1.0f / 60, east},
      {"factor 1/2: halfway", east, 1, 0.5f, Vector3(std::sin(half_turn), 0, std::cos(half_turn))},
      {"negative speed: factor clamped to 0", east, -5, 1, engine::kForward},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs a fresh node facing +z, or the turn made by the previous row would carry
    // over.
    engine::World::Reset();
    Transform& node = Node("turret").transform();
    TransformHelper::LookAtDirection(node, c.direction, c.speed, c.delta);
    ExpectNear(node.forward(), c.forward);
    ExpectNear(node.up(), engine::kWorldUp);
  }

  // Towards a position: the direction is taken from the node's world position, under a parent too.
  Transform& parent = Node("base").transform();
  // The child sits at the parent's origin, so its world position is (10, 0, 0) and the direction
  // to the target is (0, 0, -5). Using the local position instead would give (10, 0, -5) and a
  // different heading.
  parent.set_position(Vector3(10, 0, 0));
  Transform& node = Node("turret", &parent.gameObject()).transform();
  TransformHelper::LookAtPosition(node, Vector3(10, 0, -5), 1e9f, 1.0f / 60);
  ExpectNear(node.forward(), Vector3(0, 0, -1));
}

TEST_F(TransformHelperTest, LookAt2DFacesAGroundPointAndIgnoresOneStraightAboveOrBelow) {
  Transform& node = Node("head").transform();
  node.set_position(Vector3(1, 3, 1));
  // Starting at a 30 degree yaw makes "unchanged" distinguishable from a reset to the default
  // forward.
  node.set_eulerAngles(Vector3(0, 30, 0));
  const Vector3 before = node.forward();
  TransformHelper::LookAt2D(node, Vector2(1, 1));  // same x and z as the node
  ExpectNear(node.forward(), before);

  // The second component of the point is world z: from (1, 3, 1) the offset is 0 in x and -5 in z,
  // so the node faces -z and stays level despite its height of 3.
  TransformHelper::LookAt2D(node, Vector2(1, -4));  // height plays no part
  ExpectNear(node.forward(), Vector3(0, 0, -1));
}

TEST_F(TransformHelperTest, OneComponentEditsKeepTheOtherTwo) {
  using Edit = void (*)(Transform&, float);
  // Selects which of the node's three vectors a row edits, and therefore which one is read back.
  enum Property { kWorld, kLocal, kScale };
  struct Case {
    const char* name;
    Edit edit;
    Property property;
    int axis;
    bool add;
  };
  const Case cases[] = {
      {"SetPositionX", TransformHelper::SetPositionX, kWorld, 0, false},
      {"SetPositionY", TransformHelper::SetPositionY, kWorld, 1, false},
      {"SetPositionZ", TransformHelper::SetPositionZ, kWorld, 2, false},
      {"AddPositionX", TransformHelper::AddPositionX, kWorld, 0, true},
      {"AddPositionY", TransformHelper::AddPositionY, kWorld, 1, true},
      {"AddPositionZ", TransformHelper::AddPositionZ, kWorld, 2, true},
      {"SetLocalPositionX", TransformHelper::SetLocalPositionX, kLocal, 0, false},
      {"SetLocalPositionY", TransformHelper::SetLocalPositionY, kLocal, 1, false},
      {"SetLocalPositionZ", TransformHelper::SetLocalPositionZ, kLocal, 2, false},
      {"AddLocalPositionX", TransformHelper::AddLocalPositionX, kLocal, 0, true},
      {"AddLocalPositionY", TransformHelper::AddLocalPositionY, kLocal, 1, true},
      {"AddLocalPositionZ", TransformHelper::AddLocalPositionZ, kLocal, 2, true},
      {"SetLocalScaleX", TransformHelper::SetLocalScaleX, kScale, 0, false},
      {"SetLocalScaleY", TransformHelper::SetLocalScaleY, kScale, 1, false},
      {"SetLocalScaleZ", TransformHelper::SetLocalScaleZ, kScale, 2, false},
      {"AddLocalScaleX", TransformHelper::AddLocalScaleX, kScale, 0, true},
      {"AddLocalScaleY", TransformHelper::AddLocalScaleY, kScale, 1, true},
      {"AddLocalScaleZ", TransformHelper::AddLocalScaleZ, kScale, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World::Reset();
    // Under a moved, turned and unevenly scaled parent, so world and local values differ on every axis.
    Transform& parent = Node("parent").transform();
    parent.set_position(Vector3(3, -2, 7));
    parent.set_eulerAngles(Vector3(20, 35, 10));
    parent.set_localScale(Vector3(2, 0.5f, 3));
    Transform& node = Node("node", &parent.gameObject()).transform();
    node.set_localPosition(Vector3(1, 2, 3));
    node.set_localScale(Vector3(4, 5, 6));

    auto read = [&] {
      return c.property == kWorld   ? node.position()
             : c.property == kLocal ? node.localPosition()
                                    : node.localScale();
    };
    // This must be read before the edit runs. For example, AddLocalPositionY turns (1, 2, 3) into
    // (1, 3.5, 3), while SetLocalScaleX turns (4, 5, 6) into (1.5, 5, 6).
    Vector3 expected = read();
    expected[c.axis] = c.add ? expected[c.axis] + 1.5f : 1.5f;
    c.edit(node, 1.5f);
    ExpectNear(read(), expected);
  }
}

// Components are only moved between vectors, so exact equality holds. Going back to three
// dimensions, the height is 0 unless it is given.
TEST_F(TransformHelperTest, GroundPlaneConversionsUseTheWorldZ) {
  EXPECT_EQ(TransformHelper::ToVector2(Vector3(1, 2, 3)), Vector2(1, 3));
  EXPECT_EQ(TransformHelper::ToVector3(Vector2(1, 3)), Vector3(1, 0, 3));
  EXPECT_EQ(TransformHelper::ToVector3(Vector2(1, 3), 2), Vector3(1, 2, 3));
}

TEST_F(TransformHelperTest, ChangeObjectAndChildrenLayerReachesInactiveDescendants) {
  GameObject& root = Node("root");
  GameObject& hidden = Node("hidden", &root);
  hidden.SetActive(false);
  GameObject& deep = Node("deep", &hidden);
  GameObject& outside = Node("outside");

  GameObjectHelper::ChangeObjectAndChildrenLayer(root, 5);
  for (GameObject* go : {&root, &hidden, &deep})
    EXPECT_EQ(go->layer(), 5) << go->name();
  EXPECT_EQ(outside.layer(), 0);
  // The list is static, so transforms left in it would outlast this call and the world reset that
  // follows.
  EXPECT_TRUE(GameObjectHelper::s_CachedTransforms.empty());
}

TEST_F(TransformHelperTest, LayerByNameUsesTheProjectLayerTable) {
  GameObject& root = Node("root");
  GameObject& child = Node("child", &root);
  GameObjectHelper::ChangeObjectAndChildrenLayer(root, std::string("UI"));
  EXPECT_EQ(root.layer(), 5);
  EXPECT_EQ(child.layer(), 5);
  // An unknown name is not ignored: it resolves to -1, which replaces the 5 set just before.
  GameObjectHelper::ChangeObjectAndChildrenLayer(root, std::string("NoSuchLayer"));
  EXPECT_EQ(child.layer(), -1);
}

// The time-scale switches reach the active hierarchy only and leave the other setting alone.
TEST_F(TransformHelperTest, TimeScaleSwitchesReachTheActiveHierarchyOnly) {
  GameObject& root = Node("fx");
  auto& shown = Node("shown", &root).AddComponent<engine::ParticleSystem>();
  GameObject& hidden_object = Node("hidden", &root);
  auto& hidden = hidden_object.AddComponent<engine::ParticleSystem>();
  auto& animator = Node("anim", &root).AddComponent<engine::Animator>();
  auto& hidden_animator = hidden_object.AddComponent<engine::Animator>();
  // One inactive object carries both kinds of component, so it serves as the untouched counterpart
  // for the particle and the animator switches alike.
  hidden_object.SetActive(false);

  GameObjectHelper::RemoveParticalTimeScale(root);
  GameObjectHelper::RemoveAnimatorTimeScale(root);
  EXPECT_TRUE(shown.useUnscaledTime);
  EXPECT_FALSE(hidden.useUnscaledTime);
  EXPECT_EQ(animator.updateMode, engine::AnimatorUpdateMode::UnscaledTime);
  EXPECT_EQ(hidden_animator.updateMode, engine::AnimatorUpdateMode::Normal);

  // Both systems are stopped first, so the one playing afterwards can only have been started by
  // the replay call.
  shown.Stop();
  hidden.Stop();
  GameObjectHelper::ReplayParticalTimeScale(root);
  GameObjectHelper::RePlayAnimatorTimeScale(root);
  EXPECT_TRUE(shown.isPlaying());
  EXPECT_FALSE(hidden.isPlaying());
  EXPECT_TRUE(shown.useUnscaledTime) << "replaying does not switch the time back";
  EXPECT_EQ(animator.updateMode, engine::AnimatorUpdateMode::UnscaledTime);
}

}  // namespace
