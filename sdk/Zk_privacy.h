// Zk_privacy: the in-game viewer of the user agreement and the privacy policy, on the root of the
// template "zk/prefab/privacy" (the base adapter's ShowPrivacy instantiates it and calls show).
//
// For now show only remembers which page was asked for; the window, the two page toggles and the texts
// come with the UI toolkit.
#pragma once

#include <string>

#include "engine/reflect/Class.h"
#include "engine/scene/Component.h"

class Zk_privacy : public engine::Behaviour {
  TIPTOE_CLASS(Zk_privacy)

  // Opens the page: "user" the user agreement, any other text the privacy policy.
  void show(const std::string& type);

  // Whether the page shown is the user agreement (false: the privacy policy, or nothing shown yet).
  bool showsUser() const { return shows_user_; }

 private:
  bool shows_user_ = false;
};
