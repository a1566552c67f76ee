/*
 * Shows a hand over a target object between two events on the bus. Start subscribes to both and
 * hides the object; OnLeadOver shows and places it, LateUpdate keeps it in place, and OnDragStart
 * hides it. The flag placed_ links them: it is set by the first successful placement and lets
 * LateUpdate repeat it.
 */
#include "ui/HandsLead.h"

#include "core/DragStartEvent.h"
#include "core/EventMgr.h"
#include "core/LeadOverEvent.h"
#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

TIPTOE_REFLECT(HandsLead, engine::Behaviour) {
  t.field("LockObj", &HandsLead::LockObj);
  t.field("Lockimage", &HandsLead::Lockimage);
  // The registered operations take no argument, so an empty event is built here; the handlers
  // ignore its content.
  t.method("OnLeadOver", [](HandsLead& h) {
    LeadOverEvent eve;
    h.OnLeadOver(eve);
  });
  t.method("OnDragStart", [](HandsLead& h) {
    DragStartEvent eve;
    h.OnDragStart(eve);
  });
}

void HandsLead::Start() {
  EventMgr& bus = EventMgr::Instance();
  bus.AddListener(LeadOverEvent::EventId, EventMgr::EventDelegate::Bind(this, &HandsLead::OnLeadOver));
  bus.AddListener(DragStartEvent::EventId, EventMgr::EventDelegate::Bind(this, &HandsLead::OnDragStart));
  listening_ = true;
  // From here the object is inactive, and the hand relies on the bus still calling its listeners
  // in that state.
  gameObject().SetActive(false);
}

void HandsLead::LateUpdate() {
  // A first placement that fails is not retried, because only OnLeadOver sets placed_.
  if (placed_) Place();
}

bool HandsLead::Place() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || !LockObj || !Lockimage) return false;
  Lockimage->set_position(camera->WorldToScreenPoint(LockObj->transform().position()));
  return true;
}

void HandsLead::OnDestroy() {
  // A hand unloaded with its level takes its listeners with it; the bus would skip them anyway, but
  // leaving them would keep dead entries in the bus for the rest of the run.
  if (!listening_ || !EventMgr::HasInstance()) return;
  EventMgr& bus = EventMgr::Instance();
  // Bind builds a fresh delegate, so removal works by the same object and method, not by a kept
  // handle. A handler that already ran has removed its own entry before this point.
  bus.RemoveListener(LeadOverEvent::EventId, EventMgr::EventDelegate::Bind(this, &HandsLead::OnLeadOver));
  bus.RemoveListener(DragStartEvent::EventId, EventMgr::EventDelegate::Bind(this, &HandsLead::OnDragStart));
}

void HandsLead::OnDragStart(CommonEventArgs&) {
  gameObject().SetActive(false);
  EventMgr::Instance().RemoveListener(DragStartEvent::EventId,
                                      EventMgr::EventDelegate::Bind(this, &HandsLead::OnDragStart));
}

void HandsLead::OnLeadOver(CommonEventArgs&) {
  if (IsAlive()) gameObject().SetActive(true);
  placed_ = Place();
  if (!placed_)
    engine::Debug::LogWarning("HandsLead: no main camera, LockObj or Lockimage; the hand stays where it is");
  EventMgr::Instance().RemoveListener(LeadOverEvent::EventId,
                                      EventMgr::EventDelegate::Bind(this, &HandsLead::OnLeadOver));
}
