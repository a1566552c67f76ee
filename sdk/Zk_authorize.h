// Zk_authorize: the consent dialog, on the root of the template "zk/prefab/authorize". ShowAuthorize of
// ViRazi instantiates it and hands it the two callbacks: onAgreeAction runs when the player agrees (before
// the consent is stored), onRefuseAction when the player refuses on the confirmation page.
//
// For now it holds the callbacks only; the pages, buttons and their wiring come with the UI toolkit.
#pragma once

#include <functional>

#include "engine/reflect/Class.h"
#include "engine/scene/Component.h"

class Zk_authorize : public engine::Behaviour {
  TIPTOE_CLASS(Zk_authorize)

  using Callback = std::function<void()>;

  Callback onAgreeAction;
  Callback onRefuseAction;

  void show(Callback onAgree, Callback onRefuse);
};
