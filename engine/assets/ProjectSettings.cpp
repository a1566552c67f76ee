/*
 * Holds the project-wide settings, loaded on the first Get or supplied through Set. Either way
 * Validate runs on them, adding the built-in layers, checking the values and deriving the
 * collision table that LayersCollide reads. Each load or replacement raises the version, by which
 * callers can tell that values they kept are out of date.
 */
#include "engine/assets/ProjectSettings.h"

#include <algorithm>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentContext.h"
#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(SceneEntry, void) {
  t.field("name", &SceneEntry::name);
  t.field("path", &SceneEntry::path);
}

TIPTOE_REFLECT(ProjectSettings, void) {
  t.field("tags", &ProjectSettings::tags);
  t.field("layers", &ProjectSettings::layers);
  t.field("ignoredCollisions", &ProjectSettings::ignoredCollisions);
  t.field("fixedTimestep", &ProjectSettings::fixedTimestep);
  t.field("scenes", &ProjectSettings::scenes);
}

namespace {

const char* const kBuiltInTags[] = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                    "MainCamera", "Player",  "GameController"};
const std::pair<int, const char*> kBuiltInLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};

// The holder is allocated once and not freed, so the settings stay usable while other static
// objects are destroyed at exit.
std::unique_ptr<ProjectSettings>& Current() {
  static auto* current = new std::unique_ptr<ProjectSettings>();
  return *current;
}

}  // namespace

const ProjectSettings& ProjectSettings::Get() {
  std::unique_ptr<ProjectSettings>& current = Current();
  if (!current) {
    const std::string file = "project.json";
    const Json json = Assets::ReadJson(Assets::Root() / file, file);
    auto settings = std::make_unique<ProjectSettings>();
    try {
      ContentContext ctx(false);
      // A key absent from the file leaves the member's default, such as 0.02 for fixedTimestep.
      ctx.ReadFields(settings.get(), StaticType(), json, {});
    } catch (const ReadError& e) {
      throw ContentError(file + ": " + e.Describe());
    }
    settings->Validate(file);
    // Stored only after validation, so a failed load leaves the holder empty and the next Get
    // tries again.
    current = std::move(settings);
    ++version_;
  }
  return *current;
}

void ProjectSettings::Set(const ProjectSettings* settings) {
  // Stores a copy, so the caller keeps ownership of its argument. Null merely empties the holder;
  // the file is read by the next Get, which raises the version once more.
  Current() = settings ? std::make_unique<ProjectSettings>(*settings) : nullptr;
  if (Current()) Current()->Validate("project settings");
  ++version_;
}

void ProjectSettings::Validate(const std::string& file) {
  for (const char* tag : kBuiltInTags) {
    if (!IsTag(tag)) tags.emplace_back(tag);
  }
  // emplace does not overwrite, so a project's own name for a built-in index wins. This must come
  // before the collision pairs, which may use built-in names.
  for (const auto& [index, name] : kBuiltInLayers)
    layers.emplace(index, name);
  for (const auto& [index, name] : layers) {
    if (index < 0 || index >= kLayerCount) throw ContentError(file + ": /layers: a layer is 0 to 31");
    if (name.empty()) throw ContentError(file + ": /layers/" + std::to_string(index) + ": empty layer name");
    // Names must be unique because NameToLayer returns the first match.
    for (const auto& [other, other_name] : layers) {
      if (other != index && other_name == name) {
        throw ContentError(file + ": /layers/" + std::to_string(index) + ": \"" + name +
                           "\" names two layers");
      }
    }
  }
  // Every pair collides until it is listed as ignored.
  collides_.fill(0xffffffffu);
  for (size_t i = 0; i < ignoredCollisions.size(); ++i) {
    const auto& pair = ignoredCollisions[i];
    const std::string where = file + ": /ignoredCollisions/" + std::to_string(i);
    if (pair.size() != 2) throw ContentError(where + ": expected a pair of layer names");
    const int a = NameToLayer(pair[0]);
    const int b = NameToLayer(pair[1]);
    if (a < 0 || b < 0) throw ContentError(where + ": unknown layer");
    // Both rows are changed to keep the table symmetric. For layers 8 and 9, row 8 loses bit 9 and
    // row 9 loses bit 8; a pair naming one layer twice clears that layer's bit in its own row.
    collides_[static_cast<size_t>(a)] &= ~(1u << b);
    collides_[static_cast<size_t>(b)] &= ~(1u << a);
  }
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(fixedTimestep > 0 && fixedTimestep <= 1)) {
    throw ContentError(file + ": /fixedTimestep: must be above 0 and at most 1 second");
  }
  for (size_t i = 0; i < scenes.size(); ++i) {
    if (scenes[i].name.empty() || scenes[i].path.empty()) {
      throw ContentError(file + ": /scenes/" + std::to_string(i) + ": a scene needs a name and a path");
    }
  }
}

// Built-in tags count even if the project does not list them.
bool ProjectSettings::IsTag(const std::string& tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end() ||
         std::find(std::begin(kBuiltInTags), std::end(kBuiltInTags), tag) != std::end(kBuiltInTags);
}

int ProjectSettings::NameToLayer(const std::string& name) const {
  for (const auto& [index, layer] : layers) {
    if (layer == name) return index;
  }
  return -1;
}

std::string ProjectSettings::LayerToName(int layer) const {
  auto it = layers.find(layer);
  return it == layers.end() ? std::string() : it->second;
}

bool ProjectSettings::LayersCollide(int a, int b) const {
  // The range check also guards the array index and the shift; a layer outside 0 to 31 collides
  // with nothing.
  if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return false;
  return (collides_[static_cast<size_t>(a)] >> b) & 1u;
}

}  // namespace engine
