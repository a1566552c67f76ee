/*
 * Passes host answers on to ZkCallBackManager and answers the unsupported requests itself.
 * Instance() keeps the one bridge in a function-local reference and builds a new holder object
 * when that reference is empty.
 */
#include "sdk/ViRaziBridge.h"

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

using engine::Debug;

TIPTOE_REFLECT(ViRaziBridge, engine::Behaviour) {
  t.method("DefaultResponseCallback", &ViRaziBridge::DefaultResponseCallback);
  // Reflected calls carry no callback, so these three wrappers pass an empty one; the log line is
  // then the only effect.
  t.method("SetTimeout", [](ViRaziBridge& b, float seconds) { b.SetTimeout(seconds, {}); });
  t.method("HasAddDesktop", [](ViRaziBridge& b) { b.HasAddDesktop({}); });
  t.method("AddDesktop", [](ViRaziBridge& b) { b.AddDesktop({}); });
  t.method("GetScreenWidth", &ViRaziBridge::GetScreenWidth);
  t.method("GetScreenHeight", &ViRaziBridge::GetScreenHeight);
}

namespace {

engine::Ref<ViRaziBridge>& Made() {
  static engine::Ref<ViRaziBridge> bridge;
  return bridge;
}

}  // namespace

ViRaziBridge& ViRaziBridge::Instance() {
  if (ViRaziBridge* bridge = Made().get()) return *bridge;
  engine::GameObject& holder = engine::GameObject::Create("ViRaziBridge");
  ViRaziBridge& bridge = holder.AddComponent<ViRaziBridge>();
  engine::World::Get().DontDestroyOnLoad(holder);
  Made() = &bridge;
  return bridge;
}

void ViRaziBridge::DefaultResponseCallback(const std::string& str) {
  ZkCallBackManager::InvokeResponseCallback(str);
}

// The delay is ignored: the callback runs before this returns, with a null response, so callers
// must accept null. An empty callback is skipped.
void ViRaziBridge::SetTimeout(float, ZkResponseCallback callback) {
  Debug::Log("不能计时");
  if (callback) callback(nullptr);
}

void ViRaziBridge::HasAddDesktop(ZkResponseCallback callback) {
  Debug::Log("不能HasAddDesktop");
  if (callback) callback(nullptr);
}

void ViRaziBridge::AddDesktop(ZkResponseCallback callback) {
  Debug::Log("不能AddDesktop");
  if (callback) callback(nullptr);
}
