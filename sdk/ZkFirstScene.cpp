#include "sdk/ZkFirstScene.h"

#include "engine/assets/SceneManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "sdk/MiniGameManager.h"
#include "sdk/ViRazi.h"
#include "sdk/ViRaziBehaviour.h"

TIPTOE_REFLECT(ZkFirstScene, engine::Behaviour) {}

void ZkFirstScene::Initialize() {
  if (engine::SceneManager::GetActiveScene().name() != "ZkFirstScene")
    engine::SceneManager::LoadScene("ZkFirstScene");
}

void ZkFirstScene::Start() {
  // The receiver of the host's messages lives for the whole run.
  if (!engine::World::Get().FindPath("ViRazi")) {
    engine::GameObject& receiver = engine::GameObject::Create("ViRazi");
    receiver.AddComponent<ViRaziBehaviour>();
    engine::World::Get().DontDestroyOnLoad(receiver);
  }
  ViRazi::Instance().InitPlatform([] { ViRazi::Instance().InitGame(nullptr); });
  EnterGame();
}

void ZkFirstScene::EnterGame() {
  MiniGameManager::Instance().gameEnter->OnInit();
  JumpScene();
}

void ZkFirstScene::JumpScene() { engine::SceneManager::LoadScene(1); }
