/*
 * Builds the Android adapter together with the manager and passes recording and sharing calls
 * straight on to it. The forwarding methods do not test gameEnter, because the constructor fills
 * it through init before Instance() can return the object.
 */
#include "sdk/MiniGameManager.h"

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "sdk/AndroidGame.h"
#include "sdk/MiniGameInputField.h"

TIPTOE_REFLECT(MiniGameManager, void) {
  t.static_field("Instance", &MiniGameManager::s_instance);
  t.field("gameEnter", &MiniGameManager::gameEnter);
  t.method("StartRecord", &MiniGameManager::StartRecord);
  t.method("StopRecord", &MiniGameManager::StopRecord);
  t.method("Shared", &MiniGameManager::Shared);
  t.method("AddInputFieldComponent", &MiniGameManager::AddInputFieldComponent);
}

MiniGameManager::MiniGameManager() {
  engine::Debug::Log("=============1111111111");
  init();
}

MiniGameManager& MiniGameManager::Instance() {
  // The constructor is private, so std::make_unique could not call it; new works here because this
  // is a member.
  if (!s_instance) s_instance.reset(new MiniGameManager());
  return *s_instance;
}

void MiniGameManager::init() {
  engine::Debug::Log("初始化了MiniGameManager：Android");
  gameEnter = std::make_unique<AndroidGame>();
}

void MiniGameManager::StartRecord() {
  gameEnter->StartRecord();
}

void MiniGameManager::StopRecord() {
  gameEnter->StopRecord();
}

void MiniGameManager::Shared(const std::string& title, const std::string& description,
                             const std::string& videotitle, const std::vector<std::string>& topics) {
  gameEnter->Shared(title, description, videotitle, topics);
}

// A null object is logged and nothing is added; otherwise the new component finds its own
// InputField in its Start.
void MiniGameManager::AddInputFieldComponent(engine::GameObject* go) {
  if (!go) {
    engine::Debug::LogError("AddInputFieldComponent: no scene object");
    return;
  }
  go->AddComponent<MiniGameInputField>();
}
