/*
 * Answers switch and setting lookups from two maps that the loader replaces as its downloads
 * arrive. The loader is made by the first initLabel or reGetLabelConfig; until then the maps hold
 * only what SetSwitches and SetValues were given directly.
 */
#include "sdk/ViRaziUtil.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "sdk/ViRaziUtilLoader.h"
#include "sdk/ZkUtil.h"

TIPTOE_REFLECT(ViRaziUtil, engine::Behaviour) {
  t.static_field("Instance", &ViRaziUtil::s_instance);
  t.field("_switches", &ViRaziUtil::_switches);
  t.field("_selfValue", &ViRaziUtil::_selfValue);
  t.method("gGB", &ViRaziUtil::gGB);
  t.method("gGN", &ViRaziUtil::gGN);
  t.method("initLabel", &ViRaziUtil::initLabel);
  t.method("reGetLabelConfig", &ViRaziUtil::reGetLabelConfig);
}

// Both are defined here, where ViRaziUtilLoader is a complete type: the header only declares it,
// and the unique_ptr needs the full type to delete it.
ViRaziUtil::ViRaziUtil() = default;
ViRaziUtil::~ViRaziUtil() = default;

ViRaziUtilLoader& ViRaziUtil::Loader() {
  if (!loader_) {
    loader_ = ViRaziUtilLoader::Create(this);
    // The listener is called at once with the loader's current table, so making the loader already
    // replaces both maps. If Create throws, loader_ stays null and the next call tries again.
    loader_->SetTableListener([this](const LabelSwitchTable& table) {
      SetSwitches(table.switches);
      SetValues(table.values);
    });
  }
  return *loader_;
}

void ViRaziUtil::initLabel(const std::string& labelName) {
  Loader().initLabel(labelName);
}

void ViRaziUtil::reGetLabelConfig() {
  Loader().reGetLabelConfig();
}

ViRaziUtil& ViRaziUtil::Instance() {
  if (ViRaziUtil* alive = s_instance.get()) return *alive;
  // A new root of the active scene is active, so Awake stores the component now.
  return engine::GameObject::Create("_ViRaziUtil").AddComponent<ViRaziUtil>();
}

void ViRaziUtil::ResetForTest() {
  if (ViRaziUtil* alive = s_instance.get()) engine::World::DestroyImmediate(&alive->gameObject());
  s_instance = nullptr;
}

void ViRaziUtil::Awake() {
  // A second component leaves the first in place and is not itself kept across scene loads.
  if (s_instance) return;
  s_instance = this;
  engine::World::Get().DontDestroyOnLoad(gameObject());
}

bool ViRaziUtil::gGB(const std::string& labelName) {
  const auto it = _switches.find(labelName);
  const bool on = it != _switches.end() && it->second == 1;
  engine::Debug::Log(labelName + ":::" + (on ? "True" : "False"));
  return on;
}

int ViRaziUtil::gGN(const std::string& LabelName, int defaultValue) {
  const auto it = _selfValue.find(LabelName);
  // An absent setting gives the default silently; one that is present but malformed is also
  // logged, below.
  if (it == _selfValue.end()) return defaultValue;
  if (const auto value = ZkUtil::ParseInt(it->second)) return *value;
  engine::Debug::LogError("label setting " + ZkUtil::Quote(LabelName) + " = " + ZkUtil::Quote(it->second) +
                          " is not a decimal integer; using " + std::to_string(defaultValue));
  return defaultValue;
}

void ViRaziUtil::SetSwitches(std::map<std::string, int> switches) {
  _switches = std::move(switches);
}

void ViRaziUtil::SetValues(std::map<std::string, std::string> values) {
  _selfValue = std::move(values);
}
