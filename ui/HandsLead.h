// HandsLead: the pointing hand of the first level's tutorial. It hides itself before its first frame,
// shows itself over LockObj when the opening tutorial ends (LeadOverEvent) and hides again when the player
// first touches a drag handle (DragStartEvent). Each reaction happens once: each handler removes its own
// listener when it runs, so a drag that comes before the end of the tutorial leaves the hand to show
// (and stay) once the tutorial ends.
//
// Lockimage is placed in screen pixels, so it belongs on a screen-space canvas (whose elements' world
// positions are screen pixels). While shown it is placed again every frame from the current camera, so it
// stays over LockObj when the screen changes size and the room is framed anew.
#pragma once

#include "engine/reflect/Declare.h"
#include "engine/scene/Component.h"

class CommonEventArgs;

class HandsLead : public engine::Behaviour {
  TIPTOE_CLASS(HandsLead)

  // The object the hand points at, seen by the main camera.
  engine::Ref<engine::GameObject> LockObj;
  // The hand picture, moved over LockObj's place on the screen.
  engine::Ref<engine::Transform> Lockimage;

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void OnLeadOver(CommonEventArgs& eve);
  void OnDragStart(CommonEventArgs& eve);

 private:
  // Moves Lockimage over LockObj; false when there is no main camera, LockObj or Lockimage.
  bool Place();

  bool listening_ = false;
  bool placed_ = false;
};
