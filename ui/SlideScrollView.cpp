/*
 * Moves a scroll view's content page by page. Awake works out the page step and the first resting
 * place, OnBeginDrag notes the pointer, and OnEndDrag picks the direction and starts the tween.
 * The shared currentContentLocalPos holds where the current page rests, not where the content is
 * during a drag.
 */
#include "ui/SlideScrollView.h"

#include "engine/reflect/Class.h"
#include "engine/time/Tween.h"
#include "engine/ui/RectLayout.h"

TIPTOE_REFLECT(SlideScrollView, engine::Behaviour) {
  t.field("beginMousePositionX", &SlideScrollView::beginMousePositionX);
  t.field("cellLength", &SlideScrollView::cellLength);
  t.field("spaceing", &SlideScrollView::spaceing);
  t.field("moveOneItemLength", &SlideScrollView::moveOneItemLength);
  t.field("currentContentLocalPos", &SlideScrollView::currentContentLocalPos);
  t.field("totalItemNum", &SlideScrollView::totalItemNum);
  t.field("currenIndex", &SlideScrollView::currenIndex);
}

void SlideScrollView::Awake() {
  scrollRect = gameObject().GetComponent<engine::ScrollRect>();
  if (engine::ScrollRect* sr = scrollRect.get()) contentTransform = sr->content;
  // Computed once, so later changes to cellLength or spaceing do not alter the step. A length of
  // 300 with a gap of 20 gives 320.
  moveOneItemLength = static_cast<float>(cellLength + spaceing);
  if (engine::RectTransform* content = contentTransform.get()) {
    // The layout derives local positions lazily: bring the content's up to date with its anchors first.
    engine::RectLayout::Sync(*content);
    currentContentLocalPos = content->localPosition();
  }
  currenIndex = 1;
}

void SlideScrollView::OnBeginDrag(engine::PointerEventData& eventData) {
  beginMousePositionX = eventData.position.x;
}

void SlideScrollView::OnEndDrag(engine::PointerEventData& eventData) {
  const float end = eventData.position.x;
  float offset = 0;
  if (beginMousePositionX - end > 0) {
    // Leaves before any state changes, so no tween starts at the last page.
    if (currenIndex >= totalItemNum) return;
    ++currenIndex;
    offset = -moveOneItemLength;
  } else {
    if (currenIndex < 2) return;
    --currenIndex;
    offset = moveOneItemLength;
  }
  engine::RectTransform* content = contentTransform.get();
  if (!content) return;
  // The tween's closures may run after the content is destroyed, hence the tested Ref.
  const engine::Ref<engine::RectTransform> target(content);
  engine::Tween::To(
      [target] { return target ? target->localPosition() : engine::Vector3(0, 0, 0); },
      [target](engine::Vector3 v) {
        if (target) target->set_localPosition(v);
      },
      engine::Vector3(currentContentLocalPos.x + offset, currentContentLocalPos.y, currentContentLocalPos.z),
      0.2f)
      .SetTarget(*content);
  // Has to follow the tween's setup, which adds offset to the old value itself. From rest at x 0
  // with a step of 320, page 2 rests at -320 and page 3 at -640.
  currentContentLocalPos.x += offset;
}
