// CameraFraming: keeps the whole room of the current level in the main camera's view on every screen
// shape. It sits on the camera: whenever the level, the screen's size, the camera's angle or its field of
// view change, it moves the camera (nothing else: the angle and the field of view stay as authored) to
// the nearest place from which every corner of every renderer's box of the level, walls included, lies
// inside the view (CameraFit.h). On a screen taller than 9:16 the room's width decides and the spare
// height is shared out above and below it — between the interface's bands, `hudTop` and `hudBottom`,
// where the room fits there. The room is measured once per level, as it was built, so props that move
// never shift the camera.
//
// It runs in LateUpdate, so a level built during a frame is framed before that frame is drawn, and a
// resize is followed on the frame it arrives. Without a level it leaves the camera where it is.
#pragma once

#include <vector>

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"

class CameraFraming : public engine::Behaviour {
  TIPTOE_CLASS(CameraFraming)
 public:
  float margin = 0.03f;  // of the half-view, kept clear on every side
  // The interface's bands in canvas units of the 720-unit-wide canvas: the room is centred between them.
  float hudTop = 0;
  float hudBottom = 0;

  void LateUpdate() override;
  // Measures the level again and frames it now.
  void Refit();

 private:
  struct Key {
    int level = 0;  // the level's instance id, 0 for none
    int width = 0, height = 0;
    float fieldOfView = 0;
    engine::Quaternion rotation{1, 0, 0, 0};
    bool operator==(const Key&) const = default;
  };
  Key Current() const;
  // Frames the measured room (measuring it first when it is not).
  void Place();

  Key fitted_;
  std::vector<engine::Vector3> corners_;
};
