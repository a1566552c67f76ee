// XianRenZhang: a cactus. Only the sleeper's body counts: a body part arriving at 1 unit per second or
// faster adds `MaxValue` to the meter, a slower one `Value`. No log, show, sound or wake-up.
#pragma once

#include "play/PropBase.h"

class XianRenZhang : public PropBase {
  TIPTOE_CLASS(XianRenZhang)

  float MaxValue = 0;

  void Contact(engine::GameObject* other, engine::Rigidbody* body) override;
};
