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
  JumpScene();
}

void ZkFirstScene::JumpScene() {
  engine::SceneManager::LoadScene(1);
}
