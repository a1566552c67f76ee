#include "ui/ImageChange.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/AssetRefCodec.h"

TIPTOE_REFLECT(ImageChange, engine::Behaviour) {
  t.field("sprites", &ImageChange::sprites);
  t.method("ChangeImage", &ImageChange::ChangeImage);
}

void ImageChange::Awake() {
  image = gameObject().GetComponent<engine::Image>();
}

void ImageChange::ChangeImage(int index) {
  if (index < 0) {
    gameObject().SetActive(false);
    return;
  }
  if (static_cast<size_t>(index) >= sprites.size()) {
    engine::Debug::LogWarning("ImageChange: " + gameObject().name() + " has no picture " +
                              std::to_string(index) + " (it has " + std::to_string(sprites.size()) + ")");
    return;
  }
  // Looked up again if need be: the call may come before the object was ever active (and so awake).
  if (!image) image = gameObject().GetComponent<engine::Image>();
  if (engine::Image* shown = image.get()) shown->sprite = sprites[static_cast<size_t>(index)];
}
