// AssetRef<T>: a reference to an asset (a picture, a font) whose JSON form is the asset's name — what
// the automation protocol shows for an image's sprite ("btn_start", or null) — instead of the generic
// {"asset": …, "type": …} form of a Ref.
//
//   AssetRef<Sprite> sprite;          // reads and writes like a Ref<Sprite>
//   image.sprite = Resources::Load<Sprite>("zk/ui/btn");
//
// Reading accepts null, a content reference ({"asset": "textures/ui/btn.png"}, resolved by the reading
// context like any reference) or a string: the name of an already loaded asset of the type, else a path
// under the resources folder. Anything else, or a name that finds nothing, fails the read and leaves the
// value as it was. That codec is in AssetRefCodec.h, for the .cpp that registers such a field.
#pragma once

#include "engine/base/Object.h"

namespace engine {

template <class T>
class AssetRef : public Ref<T> {
 public:
  using Ref<T>::Ref;
  AssetRef() = default;
  AssetRef(const Ref<T>& ref) : Ref<T>(ref) {}  // NOLINT(google-explicit-constructor)
};

}  // namespace engine
