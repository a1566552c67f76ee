// SlideScrollView: turns a horizontal scroll view into a pager of equal pages. Each drag that ends moves
// the content exactly one page — left when the pointer ended left of where the drag began, right
// otherwise (an unmoved pointer counts as right) — with a 0.2 s tween, never before page 1 or past page
// totalItemNum.
//
//   Put it on the scroll view's object, next to the ScrollRect; author cellLength (a page's width),
//   spaceing (the gap between pages) and totalItemNum (the page count).
//
// Author the scroll view without inertia: a glide after the release would pull the content off the page
// the tween brings it to.
//
// At creation it remembers the content's position as page 1's resting place. Every step starts from
// wherever the drag left the content and ends on a whole page derived from that resting place, so however
// far a drag goes the pager moves one page; the resting place and the page number change at once, before
// the tween ends. The pointer positions are horizontal screen pixels. Not here: page indicators, flicks
// measured by speed, vertical pagers.
//
// Registered: "beginMousePositionX", "cellLength", "spaceing", "moveOneItemLength",
// "currentContentLocalPos", "totalItemNum", "currenIndex".
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ScrollRect.h"

class SlideScrollView : public engine::Behaviour,
                        public engine::IBeginDragHandler,
                        public engine::IEndDragHandler {
  TIPTOE_CLASS(SlideScrollView)
 public:
  void Awake() override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  float beginMousePositionX = 0;
  int cellLength = 0;
  int spaceing = 0;
  float moveOneItemLength = 0;
  engine::Vector3 currentContentLocalPos{0, 0, 0};
  int totalItemNum = 0;
  int currenIndex = 1;

 private:
  engine::Ref<engine::RectTransform> contentTransform;
  engine::Ref<engine::ScrollRect> scrollRect;
};
