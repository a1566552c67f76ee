// BeiZi: a quilt. It plays its wake-up show (animation, sound, sleep marker off) every time play starts.
#pragma once

#include "play/PropBase.h"

class BeiZi : public PropBase {
  TIPTOE_CLASS(BeiZi)

  void Awake() override;
  void OnDestroy() override;
  void OnGameStart(CommonEventArgs& eve);

 private:
  bool listening_start_ = false;
};
