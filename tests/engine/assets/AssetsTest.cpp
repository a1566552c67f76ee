/*
 * Checks loading of prefabs, data assets, text resources, project settings and scenes from a small
 * content folder, and the errors that bad content gives. Two reflected probe types stand in for
 * game code: JSON fills their fields, and the behaviour writes its callbacks to a shared log, so
 * tests can compare both values and callback order. Assets, settings, the world and that log are
 * global state, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/ProjectSettings.h"
#include "engine/assets/SceneManager.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

// Shared by every probe in the process; entries are in callback order, which is what the tests
// compare.
std::vector<std::string> g_asset_log;

class AssetProbe : public Behaviour {
  TIPTOE_CLASS(AssetProbe)
  int value = 0;
  Ref<GameObject> other;
  Ref<AssetProbe> peer;
  // Logs the value and the referenced object's name, not just the call, so the log also proves
  // that fields and references were filled in before Awake ran. An unset reference prints "none"
  // instead of being followed.
  void Awake() override {
    g_asset_log.push_back("Awake " + gameObject().name() + " " + std::to_string(value) +
                          " other=" + (other ? other->name() : std::string("none")));
  }
  void OnEnable() override { g_asset_log.push_back("OnEnable " + gameObject().name()); }
};

// The names given here are the keys the JSON files use; a key that is not registered is an error,
// as the "valu" case below shows.
TIPTOE_REFLECT(AssetProbe, Behaviour) {
  t.field("value", &AssetProbe::value);
  t.field("other", &AssetProbe::other);
  t.field("peer", &AssetProbe::peer);
}

class AssetData : public DataAsset {
  TIPTOE_CLASS(AssetData)
  int count = 0;
  Ref<Prefab> prefab;
  std::vector<std::string> words;
};

TIPTOE_REFLECT(AssetData, DataAsset) {
  t.field("count", &AssetData::count);
  t.field("prefab", &AssetData::prefab);
  t.field("words", &AssetData::words);
}

namespace {

class AssetsTest : public ::testing::Test {
 protected:
  // The log is cleared last, so that nothing written while the old world is reset leaks into the
  // test. Passing null drops any settings left by an earlier test; the tests call Get() without
  // setting their own.
  void SetUp() override {
    Assets::SetRoot(TIPTOE_TESTS_DIR "/engine/assets/content");
    Assets::UnloadAll();
    ProjectSettings::Set(nullptr);
    World::Reset();
    g_asset_log.clear();
  }
  // Objects go before the assets they may refer to. The root then returns to the real content
  // folder, so later tests in the same process do not read this one.
  void TearDown() override {
    World::Reset();
    Assets::UnloadAll();
    Assets::SetRoot(TIPTOE_ASSETS_DIR);
    ProjectSettings::Set(nullptr);
  }
};

TEST_F(AssetsTest, PrefabTemplateResolvesReferencesAndNeverComesToLife) {
  const Prefab* prefab = Assets::Load<Prefab>("prefabs/body.json");
  const GameObject& root = prefab->root();
  EXPECT_EQ(root.tag(), "Human");
  EXPECT_EQ(root.layer(), 9);
  EXPECT_EQ(root.transform().localPosition(), Vector3(1, 2, 3));
  const auto* probe = root.GetComponent<AssetProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->value, 7);
  // References in the file are resolved within the template itself, although none of its objects
  // is active and no callback has run.
  ASSERT_TRUE(probe->other);
  EXPECT_EQ(probe->other->name(), "Spine");
  ASSERT_TRUE(probe->peer);
  EXPECT_EQ(probe->peer->gameObject().name(), "Hips");
  EXPECT_FALSE(root.activeInHierarchy());
  EXPECT_TRUE(g_asset_log.empty()) << "a template gets no callbacks";
  EXPECT_EQ(Assets::Load<Prefab>("prefabs/body.json"), prefab) << "each path loads once";
}

TEST_F(AssetsTest, InstantiateRunsAwakeAndOnEnableBeforeReturningWithReferencesIntoTheCopy) {
  const Prefab* prefab = Assets::Load<Prefab>("prefabs/body.json");
  GameObject& copy = Instantiate(*prefab);
  EXPECT_EQ(copy.name(), "Body(Clone)");
  EXPECT_TRUE(copy.activeInHierarchy());
  // Spine is inactive in the template: its probe neither wakes nor enables.
  EXPECT_EQ(g_asset_log, (std::vector<std::string>{"Awake Body(Clone) 7 other=Spine", "OnEnable Body(Clone)",
                                                   "Awake Hips 1 other=Body(Clone)", "OnEnable Hips"}));
  auto* probe = copy.GetComponent<AssetProbe>();
  Transform* spine = copy.transform().Find("Hips/Spine");
  ASSERT_NE(spine, nullptr);
  EXPECT_EQ(probe->other.get(), &spine->gameObject()) << "references inside the copy point into the copy";
  EXPECT_EQ(probe->peer.get(), copy.transform().Find("Hips")->gameObject().GetComponent<AssetProbe>());
  // The template's own reference must differ from the copy's; sharing it would let a live object
  // reach into the template.
  EXPECT_NE(probe->other.get(), prefab->root().GetComponent<AssetProbe>()->other.get());

  // A live object can be copied like a prefab. Its references are remapped again, and the suffix
  // is added to the name it already has.
  GameObject& second = Instantiate(copy);
  EXPECT_EQ(second.name(), "Body(Clone)(Clone)");
  EXPECT_EQ(second.GetComponent<AssetProbe>()->other.get(),
            &second.transform().Find("Hips/Spine")->gameObject());
}

TEST_F(AssetsTest, NestedPrefabsTakeTheirNameAndOverrides) {
  const Prefab* room = Assets::Load<Prefab>("prefabs/room.json");
  const Transform& root = room->root().transform();
  ASSERT_EQ(root.childCount(), 2u);
  // The first nested copy overrides the name, the position and two probe values: 7 becomes 70 on
  // its root, and its Spine gets 20. The second sets none of these and keeps "Body" and 7, so
  // overrides must apply to the copy and not to the shared prefab.
  const GameObject& sleeper = root.GetChild(0)->gameObject();
  EXPECT_EQ(sleeper.name(), "Sleeper");
  EXPECT_EQ(sleeper.GetComponent<AssetProbe>()->value, 70);
  EXPECT_EQ(sleeper.transform().localPosition(), Vector3(0, 0, 5));
  EXPECT_EQ(sleeper.transform().Find("Hips/Spine")->gameObject().GetComponent<AssetProbe>()->value, 20);
  EXPECT_EQ(root.GetChild(1)->gameObject().name(), "Body");
  EXPECT_EQ(root.GetChild(1)->gameObject().GetComponent<AssetProbe>()->value, 7)
      << "the other copy is untouched";
  // The nested prefab's own references were remapped into each copy.
  EXPECT_EQ(sleeper.GetComponent<AssetProbe>()->other.get(),
            &sleeper.transform().Find("Hips/Spine")->gameObject());
  // And the outer file can refer into a nested copy.
  const auto* outer = room->root().GetComponent<AssetProbe>();
  EXPECT_EQ(outer->other.get(), &sleeper.transform().Find("Hips/Spine")->gameObject());
  EXPECT_EQ(outer->peer.get(), sleeper.GetComponent<AssetProbe>());
}

TEST_F(AssetsTest, DataAssetsAreNamedByTheirOwnNameAndLoadWhatTheyReference) {
  auto* level = Assets::Load<AssetData>("data/level01.json");
  EXPECT_EQ(level->name(), "Level01");
  EXPECT_EQ(level->count, 3);
  EXPECT_EQ(level->words, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(level->prefab);
  // The same pointer comes back, so a reference inside a data file and a direct load share one
  // loaded prefab.
  EXPECT_EQ(level->prefab.get(), Assets::Load<Prefab>("prefabs/body.json"));
  // The lookup uses the asset's name, "Level01", and its type, not the path it was loaded from.
  EXPECT_EQ(Assets::FindLoaded("Level01", AssetData::StaticType()), level);
}

// Every malformed file fails with one message that names the file and the JSON pointer of the value.
TEST_F(AssetsTest, MalformedContentFailsWithFileAndPointer) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each message is matched as a substring, so some cases give only the telling part. The pointer
  // follows the nesting: a bad "other" in the first component of the first child is
  // /children/0/components/0/other. When a nested file fails, the outer file and pointer come
  // first, then the inner file with its own reason. Numbers are not converted quietly: 1.5 for an
  // integer is refused, not cut to 1.
  const Case cases[] = {
      {R"({"name": "X", "components": [{"type": "Nope"}]})",
       "x.json: /components/0/type: unknown component type \"Nope\""},
      {R"({"components": [{"type": "AssetProbe", "valu": 1}]})",
       "x.json: /components/0/valu: AssetProbe has no field \"valu\""},
      {R"({"components": [{"type": "AssetProbe", "value": "7"}]})",
       "x.json: /components/0/value: expected an integer, got a string"},
      {R"({"components": [{"type": "AssetProbe", "value": 1.5}]})",
       "x.json: /components/0/value: expected an integer, got a number"},
      {R"({"children": [{"components": [{"type": "AssetProbe", "other": {"ref": "Missing"}}]}]})",
       "x.json: /children/0/components/0/other: no object at \"Missing\""},
      {R"({"components": [{"type": "AssetProbe", "peer": {"ref": "", "component": "Transform"}}]})",
       "x.json: /components/0/peer: Transform is not a AssetProbe"},
      {R"({"components": [{"type": "AssetProbe", "peer": 3}]})",
       "x.json: /components/0/peer: expected a reference"},
      {R"({"tag": "Nobody"})", "x.json: /tag: \"Nobody\" is not a tag of the project"},
      {R"({"layer": "Sky"})", "x.json: /layer: \"Sky\" is not a layer of the project"},
      {R"({"children": {}})", "x.json: /children: expected an array of objects"},
      {R"({"nmae": "X"})", "x.json: /nmae: unknown key \"nmae\""},
      {R"({"children": [{"prefab": "prefabs/none.json"}]})",
       "x.json: /children/0/prefab: prefabs/none.json: no such file"},
      {R"({"components": [{"type": 5}]})", "x.json: /components/0: expected {\"type\": \"ComponentName\""},
      {R"({"components": [{"type": ["RectTransform"]}]})", "x.json: /components/0: expected {\"type\""},
      {R"({"children": [{"prefab": "prefabs/huge_number.json"}]})",
       "x.json: /children/0/prefab: prefabs/huge_number.json: not JSON: number overflow parsing '1e400'"},
      {R"({"children": [{"prefab": "../outside.json"}]})",
       "\"../outside.json\" is not a path inside the content folder"},
      {R"({"children": [{"prefab": "prefabs/loop_a.json"}]})", "circular reference"},
      {R"({"children": [{"prefab": "prefabs/broken.json"}]})", "prefabs/broken.json: not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // The JSON comes from the string; "x.json" is just the name that the messages carry.
      Prefab::FromJson(Json::parse(c.json), "x.json");
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

// A file that names a missing or broken one fails with both: the referring file and its pointer first.
TEST_F(AssetsTest, AFailedReferencedFileIsNamedWithTheFileThatRefersToIt) {
  try {
    Assets::Load<AssetData>("data/missing_prefab.json");
    ADD_FAILURE() << "loaded";
  } catch (const ContentError& e) {
    // Compares the whole message, so nothing may be added before or after the two file names.
    EXPECT_STREQ(e.what(), "data/missing_prefab.json: /prefab: prefabs/none.json: no such file");
  }
}

TEST_F(AssetsTest, ResourcesByPathWithoutExtension) {
  auto* text = Resources::Load<TextAsset>("zk/hello");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text, "欢迎 hello\n");
  EXPECT_NE(Resources::Load<Prefab>("zk/popup"), nullptr);
  // Unlike Assets::Load, a missing resource gives null instead of throwing, and so does one of the
  // wrong type.
  EXPECT_EQ(Resources::Load<Prefab>("zk/missing"), nullptr);
  EXPECT_EQ(Resources::Load<Prefab>("zk/hello"), nullptr) << "a text is not a prefab";
}

TEST_F(AssetsTest, ProjectSettingsLayersTagsAndCollisions) {
  const ProjectSettings& s = ProjectSettings::Get();
  EXPECT_EQ(s.NameToLayer("Ground"), 8);
  EXPECT_EQ(s.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(s.LayerToName(5), "UI");
  // An unknown layer name gives -1, which is no valid layer index, rather than an error.
  EXPECT_EQ(s.NameToLayer("Sky"), -1);
  EXPECT_TRUE(s.IsTag("Human"));
  EXPECT_TRUE(s.IsTag("MainCamera"));
  EXPECT_FALSE(s.LayersCollide(9, 9));
  EXPECT_TRUE(s.LayersCollide(8, 9));
  EXPECT_FLOAT_EQ(s.fixedTimestep, 0.02f);
}

TEST_F(AssetsTest, LoadSceneReplacesTheActiveSceneAndKeepsPersistentObjects) {
  Scene& first = SceneManager::LoadScene(0);
  EXPECT_EQ(first.name(), "First");
  GameObject* loader = World::Get().FindPath("Loader");
  ASSERT_NE(loader, nullptr);
  GameObject& keeper = GameObject::Create("Keeper");
  World::Get().DontDestroyOnLoad(keeper);
  // A plain pointer could not tell that its object is gone; this reference turns false when the
  // scene change destroys the loader.
  Ref<GameObject> loader_ref(loader);

  // Drops the first scene's entries, so that front() below is the first Awake of the new scene.
  g_asset_log.clear();
  Scene& game = SceneManager::LoadScene("Game");
  EXPECT_EQ(game.buildIndex(), 1);
  EXPECT_FALSE(loader_ref) << "the old scene's objects are gone at once";
  EXPECT_NE(World::Get().FindPath("Keeper"), nullptr);
  // Every object is placed before any Awake runs: A's Awake sees B.
  EXPECT_EQ(g_asset_log.front(), "Awake A 1 other=B");
  // An unknown name or index has to be rejected before the current scene is torn down, or the
  // check after these two would find it gone.
  EXPECT_THROW(SceneManager::LoadScene("Nowhere"), ContentError);
  EXPECT_THROW(SceneManager::LoadScene(7), ContentError);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game") << "a failed load leaves the scene as it was";
}

}  // namespace
}  // namespace engine
