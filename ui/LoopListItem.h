// LoopListItem: the logic of one renderer of a LoopList, and the base of every item class. A renderer is
// a scene object the list made from its template; the item remembers which cell it is placed on (DRect)
// and which data entry it shows, and hides or shows the renderer through its canvas group.
//
//   class LevelLoopItem : public LoopListItem {
//    public:
//     explicit LevelLoopItem(engine::GameObject& go) : LoopListItem(go) { ... }
//     void OnRenderer() override { if (LevelData* level = GetData<LevelData>()) ... }
//   };
//
// Free and bound: DRect none means the renderer is free — hidden (opacity 0, letting pointer rays
// through), keeping its last data and position; a cell makes it bound and shown. Only opacities of exactly
// 0 and 1 are switched, so an item class that fades its renderer to another opacity is left alone.
// Renderers are never deactivated by the list: they keep their layout.
//
// SetData stores the entry, calls the update handler (if any), then OnRenderer. The selection handler is
// only kept here, for item classes to call. OnUpdate is never called by the list.
//
// Items are engine objects, so listeners may hold an engine::Ref to one and find it gone once the list
// dropped it. Registered: "OnSelectHandler", "OnUpdateDataHandler" (whether set), "mDRect" (the cell, or
// null when free), "mData", "gameObject", "transform", "canvasGroup", "rectTransform"; the operations
// "SetData", "GetData", "Destroy", "OnRenderer", "OnUpdate", "OnDataUpDate", "OnClose", "OnModelUpDate".
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/reflect/Declare.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/DynamicRect.h"

class LoopListItem : public engine::Object {
  TIPTOE_CLASS(LoopListItem)
 public:
  using OnSelect = std::function<void(LoopListItem&)>;
  using OnUpdateData = std::function<void(LoopListItem&)>;

  // Takes the renderer's node and layout rect and gets or adds its canvas group.
  explicit LoopListItem(engine::GameObject& renderer);
  ~LoopListItem() override;

  const std::optional<DynamicRect>& DRect() const { return mDRect; }
  // A cell shows the renderer, none hides it (see the opening paragraph).
  void SetDRect(std::optional<DynamicRect> rect);

  void SetData(engine::Object* data);
  engine::Object* GetData() const { return mData.get(); }
  // The entry as T; none when there is none. An entry of another kind is a type error (std::bad_cast).
  template <class T>
  T* GetData() const {
    engine::Object* data = mData.get();
    if (!data) return nullptr;
    if (T* typed = dynamic_cast<T*>(data)) return typed;
    throw std::bad_cast();
  }

  engine::GameObject* gameObject() const { return gameObject_.get(); }
  engine::Transform* transform() const { return gameObject_ ? &gameObject_->transform() : nullptr; }
  engine::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }
  engine::RectTransform* rectTransform() const { return rectTransform_.get(); }

  // Clears both handlers, the cell and the data, destroys the renderer's scene object and forgets it.
  virtual void Destroy();
  virtual void OnRenderer() {}
  virtual void OnUpdate() {}
  virtual void OnDataUpDate() {}
  virtual void OnClose() {}
  virtual void OnModelUpDate(engine::Object* /*obj*/) {}

  OnSelect OnSelectHandler;
  OnUpdateData OnUpdateDataHandler;

 private:
  std::optional<DynamicRect> mDRect;
  engine::Ref<engine::Object> mData;
  engine::Ref<engine::GameObject> gameObject_;
  engine::Ref<engine::CanvasGroup> canvasGroup_;
  engine::Ref<engine::RectTransform> rectTransform_;
};
