/*
 * Feeds an on-screen console from the engine log. Init connects the log and the button only in
 * developer mode; from then on each message passes through OnLog, which filters it by kind and
 * appends it to the text, until OnDestroy ends the subscription.
 */
#include "core/NativeMgr.h"

#include "core/GameMgr.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

TIPTOE_REFLECT(NativeMgr, engine::Behaviour) {
  Common::ReflectSingleton(t);
  t.field("log", &NativeMgr::log);
  t.field("btn", &NativeMgr::btn);
  t.method("OnLog", &NativeMgr::OnLog);
}

namespace {

constexpr const char* kSeparator = "\n--------------------\n";

}  // namespace

void NativeMgr::Init() {
  MonoSingleton::Init();
  if (!GameMgr::Instance().isOpenSetting) return;
  // The subscription holds a Ref, not `this`: the log outlives any manager.
  subscription_ =
      engine::Log::Subscribe([self = engine::Ref<NativeMgr>(this)](
                                 const std::string& text, const std::string& stack, engine::LogType kind) {
        // An empty Ref means the manager is gone, and the message is dropped.
        if (self) self->OnLog(text, stack, kind);
      });
  if (btn) {
    btn->onClick.AddListener([self = engine::Ref<NativeMgr>(this)] {
      if (self) self->ToggleConsole();
    });
  }
}

void NativeMgr::OnDestroy() {
  // Zero stands for no subscription, as outside developer mode; resetting it keeps a second call
  // from unsubscribing again.
  if (subscription_ != 0) engine::Log::Unsubscribe(subscription_);
  subscription_ = 0;
}

void NativeMgr::OnLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
  if (!log) return;
  std::string piece;
  switch (type) {
    case engine::LogType::Error:
      piece = "LogError: <color=#FF0000>" + condition + "</color>\n";
      break;
    case engine::LogType::Log:
      piece = "Log: <color=#FFFFFF>" + condition + "</color>\n";
      break;
    case engine::LogType::Assert:
    case engine::LogType::Warning:
    case engine::LogType::Exception:
      // Leaves before the append, so not even the stack text or a separator is added.
      return;
    default:
      break;
  }
  log->text = log->text + piece + stackTrace + kSeparator;
}

void NativeMgr::ToggleConsole() {
  if (!log) return;
  // Climbs two nodes from the text; if either ancestor is missing, nothing is toggled.
  engine::Transform* parent = log->transform().parent();
  engine::Transform* panel = parent ? parent->parent() : nullptr;
  if (!panel) return;
  engine::GameObject& console = panel->gameObject();
  console.SetActive(!console.activeSelf());
}
