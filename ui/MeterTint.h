// MeterTint: colours a slider's fill by how full the slider is, so the noise meter reads at a glance.
//
//   On the fill's object, beside its Image: "slider" (the slider it shows) and "colors" (two or more,
//   from empty to full, spread evenly over the range).
//
// Every frame, after the slider has taken its value, the image's colour is the colours' blend at the
// slider's normalised value (0.25 of three colours is half way from the first to the second). With no
// slider or no colours it leaves the image alone; one colour is used as it is.
// Registered: "slider", "colors", operation "ColorAt".
#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

class MeterTint : public engine::Behaviour {
  TIPTOE_CLASS(MeterTint)
 public:
  void Awake() override;
  void LateUpdate() override;
  // The blend of `colors` at `fraction` (clamped to 0…1).
  engine::Color ColorAt(float fraction) const;

  engine::Ref<engine::Slider> slider;
  std::vector<engine::Color> colors;

 private:
  engine::Ref<engine::Image> image;
};
