/*
 * Keeps one list renderer's scene object in step with its cell and its data entry, and exposes
 * both to reflection. The constructor resolves the scene references once; after that SetDRect
 * drives visibility through the canvas group, and SetData stores an entry and then notifies the
 * handler and the virtual hook. The two may come in either order, since neither reads what the
 * other stores. After Destroy the accessors return null and SetDRect only records the cell.
 */
#include "ui/LoopListItem.h"

#include <utility>

#include "common/GameObjectHelper.h"
#include "common/ReferenceCollectorData.h"  // the codec of a Ref to any engine object
#include "engine/reflect/Class.h"
#include "engine/scene/World.h"

// A renderer's cell reads as the cell's record, or null while the renderer is free.
template <>
struct engine::Codec<std::optional<DynamicRect>> : engine::detail::PlainCopy<std::optional<DynamicRect>> {
  // Built once, on first use; the returned reference stays valid, so callers may keep it.
  static const TypeInfo& Type() {
    static const TypeInfo t = [] {
      TypeInfo info =
          detail::MakeValueType<std::optional<DynamicRect>>("Optional<DynamicRect>", ValueKind::Record);
      info.element = &DynamicRect::StaticType();
      return info;
    }();
    return t;
  }
  static Json Write(const std::optional<DynamicRect>& v) {
    return v ? Codec<DynamicRect>::Write(*v) : Json(nullptr);
  }
  // Starts from the present cell, or a default one when free, so whatever the record's reader
  // leaves untouched keeps its value. The optional is replaced only after that read returns.
  static void Read(std::optional<DynamicRect>& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    DynamicRect rect = v.value_or(DynamicRect());
    Codec<DynamicRect>::Read(rect, j, ctx);
    v = rect;
  }
};

TIPTOE_REFLECT(LoopListItem, void) {
  t.field("OnSelectHandler", &LoopListItem::OnSelectHandler);
  t.field("OnUpdateDataHandler", &LoopListItem::OnUpdateDataHandler);
  // Read-only, because writing the cell directly would skip the canvas group switch in SetDRect.
  t.readonly("mDRect", [](const LoopListItem& i) { return i.DRect(); });
  t.readonly("mData", [](const LoopListItem& i) { return engine::Ref<engine::Object>(i.GetData()); });
  t.readonly("gameObject",
             [](const LoopListItem& i) { return engine::Ref<engine::GameObject>(i.gameObject()); });
  t.readonly("transform",
             [](const LoopListItem& i) { return engine::Ref<engine::Transform>(i.transform()); });
  t.readonly("canvasGroup",
             [](const LoopListItem& i) { return engine::Ref<engine::CanvasGroup>(i.canvasGroup()); });
  t.readonly("rectTransform",
             [](const LoopListItem& i) { return engine::Ref<engine::RectTransform>(i.rectTransform()); });
  t.method("SetData", [](LoopListItem& i, engine::Ref<engine::Object> data) { i.SetData(data.get()); });
  t.method("GetData", [](LoopListItem& i) { return engine::Ref<engine::Object>(i.GetData()); });
  t.method("Destroy", [](LoopListItem& i) { i.Destroy(); });
  t.method("OnRenderer", [](LoopListItem& i) { i.OnRenderer(); });
  t.method("OnUpdate", [](LoopListItem& i) { i.OnUpdate(); });
  t.method("OnDataUpDate", [](LoopListItem& i) { i.OnDataUpDate(); });
  t.method("OnClose", [](LoopListItem& i) { i.OnClose(); });
  t.method("OnModelUpDate",
           [](LoopListItem& i, engine::Ref<engine::Object> obj) { i.OnModelUpDate(obj.get()); });
}

// The cast gives null when the renderer's transform is not a RectTransform, so callers of
// rectTransform() have to check it.
LoopListItem::LoopListItem(engine::GameObject& renderer)
    : engine::Object(renderer.name()),
      gameObject_(&renderer),
      canvasGroup_(&GameObjectHelper::GetOrAddComponent<engine::CanvasGroup>(renderer)),
      rectTransform_(dynamic_cast<engine::RectTransform*>(&renderer.transform())) {}

LoopListItem::~LoopListItem() = default;

// The cell is stored before the group is looked at, so DRect() is right even when the canvas group
// is gone. Moving from one cell to another finds opacity 1 and touches nothing. Ray blocking
// changes only together with the opacity.
void LoopListItem::SetDRect(std::optional<DynamicRect> rect) {
  mDRect = std::move(rect);
  engine::CanvasGroup* group = canvasGroup_.get();
  if (!group) return;
  if (mDRect) {
    if (group->alpha() == 0.0f) {
      group->set_alpha(1);
      group->blocksRaycasts = true;
    }
  } else if (group->alpha() == 1.0f) {
    group->set_alpha(0);
    group->blocksRaycasts = false;
  }
}

// The entry is stored first because the handler and OnRenderer read it through GetData. Passing
// the same entry again, or null, still runs both, so overrides of OnRenderer must cope with no
// data.
void LoopListItem::SetData(engine::Object* data) {
  mData = data;
  if (OnUpdateDataHandler) OnUpdateDataHandler(*this);
  OnRenderer();
}

void LoopListItem::Destroy() {
  OnSelectHandler = nullptr;
  OnUpdateDataHandler = nullptr;
  // Reset directly and not through SetDRect: the renderer is about to go, so its opacity no longer
  // matters.
  mDRect.reset();
  mData = nullptr;
  // A second call finds no scene object here and destroys nothing more.
  if (engine::GameObject* go = gameObject_.get()) engine::World::Destroy(go);
  gameObject_ = nullptr;
  canvasGroup_ = nullptr;
  rectTransform_ = nullptr;
}
