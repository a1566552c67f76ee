// CanvasScaler: how a root canvas scales with the screen — UI authored at a reference resolution keeps
// its proportions on every screen.
//
// The scale factor blends the width ratio (screen width / reference width) and the height ratio
// geometrically by matchWidthOrHeight: 0 matches the width, 1 the height, 0.5 splits the difference on a
// logarithmic scale (so doubling one side and halving the other cancels out).
//
// This game matches the width (the default here): it is a portrait game, the reference is 720×1280, and
// a phone's width is the side that limits the layout. Every screen then has a canvas exactly 720 units
// wide; a taller phone gets a taller canvas (a 9:19.5 phone 720×1560), whose extra height goes to
// elements anchored to the top and bottom edges. 540×960 and 1080×1920 both give a 720×1280 canvas, at
// factors 0.75 and 1.5.
//
// Not here: the constant-pixel-size and constant-physical-size modes, the expand and shrink modes.
#pragma once

#include "engine/base/Math.h"
#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Behaviour {
  TIPTOE_CLASS(CanvasScaler)
 public:
  static constexpr Vector2 kReferenceResolution{720, 1280};

  Vector2 referenceResolution = kReferenceResolution;

  float matchWidthOrHeight() const { return match_; }
  // Clamped to 0…1.
  void set_matchWidthOrHeight(float match);

  // The factor for a screen of this many pixels; 1 for a degenerate screen or reference.
  float ScaleFactorFor(float screen_width, float screen_height) const;
  // The factor for the current screen.
  float scaleFactor() const;

 private:
  float match_ = 0.0f;
};

}  // namespace engine
