// MiniGameManager: owner of the platform adapter — one per process, made on first use of Instance(),
// with an AndroidGame in gameEnter that is never replaced. Scene loads do not touch it.
//
//   MiniGameManager::Instance().gameEnter->ShowBannerAD();
//
// The automation driver reaches it as "MiniGameManager.Instance" (none until the game first used it).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/reflect/Declare.h"
#include "sdk/MiniGameBase.h"

namespace engine {
class GameObject;
}

class MiniGameManager : public engine::Object {
  TIPTOE_CLASS(MiniGameManager)

  static MiniGameManager& Instance();
  // Forgets the manager and its adapter, pending callbacks included (tests).
  static void ResetForTest() { s_instance.reset(); }

  // The adapter every ad and analytics request goes to.
  std::unique_ptr<MiniGameBase> gameEnter;

  void StartRecord();
  void StopRecord();
  void Shared(const std::string& title, const std::string& description, const std::string& videotitle,
              const std::vector<std::string>& topics);
  // Adds a MiniGameInputField to `go`.
  void AddInputFieldComponent(engine::GameObject* go);

  static inline std::unique_ptr<MiniGameManager> s_instance;

 private:
  MiniGameManager();
  void init();
};
