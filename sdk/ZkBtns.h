// ZkBtns: the overlay buttons some stores require on a screen — the age-rating icon, more games, privacy,
// add to desktop and account cancellation. The editor places it on a panel and points each field at an
// empty placeholder object laid out where its control should sit; before its first frame it asks ViRazi
// to dress the placeholders, and ViRazi decides from the store flags and the host which ones appear
// (BaseViRazi.h). A placeholder left unset is skipped with an error line.
//
// btnShare and btnSubmsg have no control in any store of this game and stay empty.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class ZkBtns : public engine::Behaviour {
  TIPTOE_CLASS(ZkBtns)

  engine::Ref<engine::GameObject> btnAge;
  engine::Ref<engine::GameObject> btnMoreGame;
  engine::Ref<engine::GameObject> btnCancelAccount;
  engine::Ref<engine::GameObject> btnShare;
  engine::Ref<engine::GameObject> btnAddDesktop;
  engine::Ref<engine::GameObject> btnPrivacy;
  engine::Ref<engine::GameObject> btnSubmsg;

  void Start() override;
};
