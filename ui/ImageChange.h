// ImageChange: switches the picture of the UI image on its object among an authored list of pictures,
// or hides the object.
//
//   Author "sprites" on an object with an Image; an authored event or code calls ChangeImage(i).
//
// ChangeImage(index): a negative index deactivates the object; 0 … sprites.size() − 1 shows that picture
// (without activating a hidden object again). An index past the list is logged as a warning and changes
// nothing. Registered: "sprites", operation "ChangeImage".
#pragma once

#include <vector>

#include "engine/reflect/Declare.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/AssetRef.h"
#include "engine/ui/Image.h"

class ImageChange : public engine::Behaviour {
  TIPTOE_CLASS(ImageChange)
 public:
  void Awake() override;
  void ChangeImage(int index);

  std::vector<engine::AssetRef<engine::Sprite>> sprites;

 private:
  engine::Ref<engine::Image> image;
};
