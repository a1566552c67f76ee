/*
 * Moves the camera so that the level's renderers fit the screen between the HUD bands. Each
 * LateUpdate compares a Key of the current inputs with the last fitted one and calls Place only on
 * a difference. The measured corners are kept until the level changes or Refit is called.
 */
#include "play/CameraFraming.h"

#include "core/GameMgr.h"
#include "engine/platform/Window.h"
#include "engine/reflect/Class.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFit.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasScaler.h"

TIPTOE_REFLECT(CameraFraming, engine::Behaviour) {
  t.field("margin", &CameraFraming::margin);
  t.field("hudTop", &CameraFraming::hudTop);
  t.field("hudBottom", &CameraFraming::hudBottom);
  t.method("Refit", &CameraFraming::Refit);
}

CameraFraming::Key CameraFraming::Current() const {
  Key key;
  if (GameMgr::HasInstance()) {
    if (const engine::GameObject* level = GameMgr::Instance().LevelPrefab.get())
      key.level = level->GetInstanceID();
  }
  key.width = engine::Screen::width();
  key.height = engine::Screen::height();
  if (const auto* camera = gameObject().GetComponent<engine::Camera>()) key.fieldOfView = camera->fieldOfView;
  // Position is left out of the key because Place itself changes it.
  key.rotation = transform().rotation();
  return key;
}

void CameraFraming::LateUpdate() {
  const Key key = Current();
  if (key == fitted_) return;
  if (key.level != fitted_.level) corners_.clear();
  Place();
}

void CameraFraming::Refit() {
  corners_.clear();
  Place();
}

void CameraFraming::Place() {
  // Recorded before the early return, so a missing camera or level is not tried again until the
  // key changes.
  fitted_ = Current();
  engine::Camera* camera = gameObject().GetComponent<engine::Camera>();
  engine::GameObject* level = GameMgr::HasInstance() ? GameMgr::Instance().LevelPrefab.get() : nullptr;
  if (!camera || !level) return;
  if (corners_.empty()) {
    for (const engine::Renderer* r : level->GetComponentsInChildren<engine::Renderer>(false)) {
      if (!r->enabled() || !r->drawMesh()) continue;
      const engine::Bounds b = r->worldBounds();
      // The bits of i pick max or min per axis: i = 5 takes max x, min y, max z.
      for (int i = 0; i < 8; ++i)
        corners_.emplace_back(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y,
                              i & 4 ? b.max.z : b.min.z);
    }
  }
  // The bands as fractions of the screen's height: the canvas is as many units wide as its reference.
  const float units = static_cast<float>(fitted_.height) * engine::CanvasScaler::kReferenceResolution.x /
                      static_cast<float>(std::max(fitted_.width, 1));
  transform().set_position(engine::FitPosition(
      *camera, corners_, {.margin = margin, .bottom = hudBottom / units, .top = hudTop / units}));
}
