#include "sdk/ZkFirstScene.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "sdk/BaseZkConstant.h"
#include "sdk/MiniGameManager.h"
#include "sdk/ViRazi.h"
#include "sdk/ViRaziBehaviour.h"
#include "sdk/ZkAdParams.h"

using engine::Debug;

TIPTOE_REFLECT(ZkFirstScene, engine::Behaviour) {
  t.field("ageImg", &ZkFirstScene::ageImg);
  t.field("softCode", &ZkFirstScene::softCode);
  t.field("softCompany", &ZkFirstScene::softCompany);
  t.field("beiAnCode", &ZkFirstScene::beiAnCode);
  t.field("title", &ZkFirstScene::title);
  t.field("content", &ZkFirstScene::content);
  t.field("curTime", &ZkFirstScene::curTime);
  t.field("needJkTime", &ZkFirstScene::needJkTime);
  t.field("canJump", &ZkFirstScene::canJump);
  t.method("EnterGame", &ZkFirstScene::EnterGame);
  t.method("JumpScene", &ZkFirstScene::JumpScene);
}

namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

}  // namespace

void ZkFirstScene::Initialize() {
  if (engine::SceneManager::GetActiveScene().name() != "ZkFirstScene")
    engine::SceneManager::LoadScene("ZkFirstScene");
}

void ZkFirstScene::Start() {
  // The receiver of the host's messages lives for the whole run (and is made once, should the launch
  // scene ever be loaded again).
  if (!engine::World::Get().FindPath("ViRazi")) {
    engine::GameObject& receiver = engine::GameObject::Create("ViRazi");
    receiver.AddComponent<ViRaziBehaviour>();
    engine::World::Get().DontDestroyOnLoad(receiver);
  }
  ViRazi::Instance().InitPlatform([this] { ViRazi::Instance().InitGame([this] { SetUpSplash(); }); });
}

void ZkFirstScene::SetUpSplash() {
  const float t = ViRazi::Instance().GetJkShowTime();
  if (t >= 1) {
    ShowAge();
    SetText(softCompany, "");
    SetText(softCode, "");
    SetText(beiAnCode, "");
    const BaseParams& profile = ZkAdParams::getAdParams();
    if (!profile.softCode.empty()) {
      SetText(softCode, "软著登记号：" + profile.softCode);
    } else if (BaseZkConstant::IS_OPPO_GAME) {
      canJump = false;
      SetText(softCode, "需要软著登记号：");
    }
    if (!profile.company.empty()) {
      SetText(softCompany, "著作权人：" + profile.company);
    } else if (BaseZkConstant::IS_OPPO_GAME) {
      canJump = false;
      SetText(softCompany, "需要著作权人：");
    }
    if (!profile.beiAnCode.empty()) SetText(beiAnCode, "备案号：" + profile.beiAnCode);
    if (title) title->SetActive(true);
    if (content) content->SetActive(true);
  }
  needJkTime = t;
}

void ZkFirstScene::ShowAge() {
  // On native Android the rating comes from the host, and a host call needs the adapter's handle, which
  // EnterGame would make only after the splash: made here first, or the host is never asked.
  if (BaseZkConstant::IS_ANDROID_NATIVE) ViRazi::Instance().Ad().OnInit();
  const int age = ViRazi::Instance().GetGameAge();
  Debug::Log("age:" + std::to_string(age));
  if (age <= 0 || !ageImg) return;
  ageImg->sprite = engine::Resources::Load<engine::Sprite>("zk/texture/icon" + std::to_string(age));
  // Without a picture for the rating the image would show as a blank plate: it stays hidden.
  if (ageImg->sprite) ageImg->gameObject().SetActive(true);
}

void ZkFirstScene::Update() {
  if (!(needJkTime >= 0)) return;  // not started, fired, or not a number
  curTime += kStep;
  if (curTime < needJkTime) return;
  needJkTime = -1;
  if (!ViRazi::Instance().NeedShowAuthorize()) {
    EnterGame();
    return;
  }
  // The scene may be gone by the time the player agrees (the driver can load another).
  engine::Ref<ZkFirstScene> self(this);
  ViRazi::Instance().ShowAuthorize(
      [self] {
        if (self) self->EnterGame();
      },
      [] {});
}

void ZkFirstScene::EnterGame() {
  if (!canJump) {
    if (BaseZkConstant::IS_OPPO_GAME) {
      for (int i = 0; i < 6; ++i)
        Debug::Log("是不是没添加软著 信息");
    }
    return;
  }
  MiniGameBase& adapter = *MiniGameManager::Instance().gameEnter;
  adapter.OnInit();
  adapter.GetDeviceId();
  if (!BaseZkConstant::IS_HUAWEI_GAME && !BaseZkConstant::IS_MI_GAME) {
    JumpScene();
    return;
  }
  engine::Ref<ZkFirstScene> self(this);
  adapter.Login(
      [self] {
        if (self) self->JumpScene();
      },
      [] {});
}

void ZkFirstScene::JumpScene() {
  engine::SceneManager::LoadScene(1);
}
