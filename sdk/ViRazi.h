// ViRazi: the one publishing-services facade of the process, made on first use of Instance() and kept
// until the process ends. Everything it does is BaseViRazi's.
#pragma once

#include <memory>

#include "sdk/BaseViRazi.h"

class ViRazi : public BaseViRazi {
  TIPTOE_CLASS(ViRazi)

  static ViRazi& Instance();
  // Forgets the facade, so the next Instance() starts uninitialised (tests).
  static void ResetForTest() { s_instance.reset(); }

  // The automation driver's "ViRazi.Instance" (none until the game first used it).
  static inline std::unique_ptr<ViRazi> s_instance;

 private:
  ViRazi() = default;
};
