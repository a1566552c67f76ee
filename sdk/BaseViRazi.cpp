#include "sdk/BaseViRazi.h"

#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "sdk/BaseZkConstant.h"
#include "sdk/MiniGameManager.h"
#include "sdk/ViRaziUtil.h"
#include "sdk/ZkAdParams.h"
#include "sdk/ZkUtil.h"
#include "sdk/Zk_authorize.h"

using engine::Debug;

TIPTOE_REFLECT(BaseViRazi, void) {
  t.field("_initEnd", &BaseViRazi::_initEnd);
  t.readonly("Ad", [](const BaseViRazi& v) { return engine::Ref<MiniGameBase>(&v.Ad()); });
  t.method("InitPlatform", [](BaseViRazi& v) { v.InitPlatform({}); });
  t.method("InitGame", [](BaseViRazi& v) { v.InitGame({}); });
  t.method("GetGameAge", &BaseViRazi::GetGameAge);
  t.method("GameEvent", &BaseViRazi::GameEvent);
  t.method("GameEventLevelStart", &BaseViRazi::GameEventLevelStart);
  t.method("GameEventLevelEnd", &BaseViRazi::GameEventLevelEnd);
  t.method("GetJkShowTime", &BaseViRazi::GetJkShowTime);
  t.method("canShowUser", &BaseViRazi::canShowUser);
  t.method("NeedShowAuthorize", &BaseViRazi::NeedShowAuthorize);
  t.method("ShowAuthorize", [](BaseViRazi& v) { v.ShowAuthorize({}, {}); });
  t.method("gGB", &BaseViRazi::gGB);
  t.method("gGN", &BaseViRazi::gGN);
}

namespace {

bool IsStoreBuild() {
  return BaseZkConstant::IS_OPPO_GAME || BaseZkConstant::IS_VIVO_GAME || BaseZkConstant::IS_HUAWEI_GAME ||
         BaseZkConstant::IS_QQ_GAME || BaseZkConstant::IS_MI_GAME;
}

}  // namespace

void BaseViRazi::InitPlatform(Callback initCallback) {
  if (_initEnd) {
    if (initCallback) initCallback();
    Debug::Log("已经初始化过了");
    return;
  }
  _initEnd = true;
  BaseZkConstant::IS_ANDROID_NATIVE = true;
  Debug::Log("不用初始化标签");
  if (initCallback) initCallback();
}

void BaseViRazi::InitGame(Callback initCallback) {
  InitPlatform([initCallback = std::move(initCallback)] {
    if (initCallback) initCallback();
  });
}

MiniGameBase& BaseViRazi::Ad() const {
  return *MiniGameManager::Instance().gameEnter;
}

int BaseViRazi::GetGameAge() {
  if (BaseZkConstant::IS_ANDROID_NATIVE) return Ad().GetGameAge();
  return ZkAdParams::getAdParams().age;
}

void BaseViRazi::GameEvent(const std::string& eventName) {
  Debug::Log("event：" + eventName);
  if (BaseZkConstant::IS_ANDROID_NATIVE) {
    ZkUtil::Instance().CallMethod("gameEvent", eventName);
  } else {
    Ad().GameEvent(eventName);
  }
}

void BaseViRazi::GameEventLevelStart(const std::string& lvName) {
  Debug::Log("关卡开始：" + lvName);
  if (BaseZkConstant::IS_ANDROID_NATIVE) {
    ZkUtil::Instance().CallMethod("gameEventLevelStart", lvName);
  } else {
    Ad().GameEventLevelStart(lvName);
  }
}

void BaseViRazi::GameEventLevelEnd(const std::string& lvName, bool isVictory) {
  const std::string victory = isVictory ? "True" : "False";
  Debug::Log("关卡结束：" + lvName + ":" + victory);
  if (BaseZkConstant::IS_ANDROID_NATIVE) {
    ZkUtil::Instance().CallMethod("gameEventLevelEnd", lvName, victory);
  } else {
    Ad().GameEventLevelEnd(lvName, victory);
  }
}

float BaseViRazi::GetJkShowTime() {
  return IsStoreBuild() ? 3.0f : 0.001f;
}

bool BaseViRazi::canShowUser() {
  return BaseZkConstant::IS_QQ_GAME;
}

bool BaseViRazi::NeedShowAuthorize() {
  if (!IsStoreBuild()) return false;
  return engine::PlayerPrefs::GetString(BaseZkConstant::KEY_PRIVACY_AGREE, "").empty();
}

void BaseViRazi::ShowAuthorize(Callback on_agree, Callback on_refuse) {
  const auto* prefab = engine::Resources::Load<engine::Prefab>("zk/prefab/authorize");
  if (!prefab) {
    Debug::Log("加载授权失败");
    return;
  }
  engine::GameObject& dialog = engine::Instantiate(*prefab);
  auto* authorize = dialog.GetComponent<Zk_authorize>();
  if (!authorize) {
    Debug::LogError("zk/prefab/authorize has no Zk_authorize on its root");
    return;
  }
  authorize->onAgreeAction = std::move(on_agree);
  authorize->onRefuseAction = std::move(on_refuse);
}

bool BaseViRazi::gGB(const std::string& key) {
  return ViRaziUtil::Instance().gGB(key);
}

int BaseViRazi::gGN(const std::string& key, int defaultValue) {
  return ViRaziUtil::Instance().gGN(key, defaultValue);
}
