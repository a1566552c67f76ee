/*
 * Walks a level's object tree once and collects a text for each authored piece its play parts
 * lack. Check builds one Checker; Visit goes down from the root and sends each object to the
 * checks for the components it carries, which add to one shared fault list. Finish has to come
 * last: it judges what only the whole tree can tell, then gives the list away.
 */
#include "play/ContentCheck.h"

#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Transform.h"
#include "play/Baby.h"
#include "play/Bottle.h"
#include "play/Clock.h"
#include "play/Drag.h"
#include "play/DragVelocity.h"
#include "play/End.h"
#include "play/Human.h"
#include "play/HumanFace.h"
#include "play/PropBase.h"
#include "play/Water.h"

namespace PlayContent {
namespace {

using engine::GameObject;

// Serves a single walk: it holds only a reference to the root, so the level must outlive it, and
// Finish moves the fault list out.
class Checker {
 public:
  explicit Checker(const GameObject& root) : root_(root) {}

  // Handles the object before its children, which puts the faults in hierarchy order. The exit and
  // goal flags are only gathered here, since the exit may come before the tagged part in the tree.
  void Visit(const GameObject& o) {
    if (o.CompareTag("End")) has_goal_part_ = true;
    if (o.GetComponent<End>()) has_exit_ = true;
    if (o.GetComponent<Drag>()) CheckDrag(o);
    if (o.GetComponent<DragVelocity>()) CheckBody(o, "DragVelocity");
    if (const PropBase* prop = o.GetComponent<PropBase>()) CheckProp(o, *prop);
    if (o.GetComponent<HumanFace>()) CheckFace(o, o.GetComponent<engine::SkinnedMeshRenderer>(), "HumanFace");
    if (const Water* water = o.GetComponent<Water>()) CheckWater(o, *water);
    for (const GameObject* child : o.children())
      Visit(*child);
  }

  std::vector<std::string> Finish() {
    if (has_exit_ && !has_goal_part_) Fault(root_, "an exit but no body part tagged \"End\"");
    return std::move(faults_);
  }

 private:
  std::string PathOf(const GameObject& o) const {
    if (&o == &root_) return o.name();
    std::string path = o.name();
    // Each step up puts a parent's name in front: for a hand under an arm in the root Room, "hand"
    // becomes "arm/hand" and the result is "Room/arm/hand". Stopping at root_ keeps parents above
    // the level out of the path.
    for (const GameObject* p = o.parent(); p && p != &root_; p = p->parent())
      path = p->name() + "/" + path;
    return root_.name() + "/" + path;
  }
  void Fault(const GameObject& o, const std::string& what) { faults_.push_back(PathOf(o) + ": " + what); }

  void CheckBody(const GameObject& o, const char* kind) {
    if (!o.GetComponent<engine::Rigidbody>()) Fault(o, std::string(kind) + " needs a Rigidbody");
    if (!o.GetComponent<engine::Collider>())
      Fault(o, std::string(kind) + " needs a collider for the pointer");
    if (!o.GetComponent<engine::Renderer>()) Fault(o, std::string(kind) + " needs a renderer");
  }

  void CheckDrag(const GameObject& o) {
    CheckBody(o, "Drag");
    const auto* joint = o.GetComponent<engine::ConfigurableJoint>();
    // The order matters: each test follows a pointer that the one before it found set. So a handle
    // gets at most one joint fault at a time.
    if (!joint) {
      Fault(o, "Drag needs a ConfigurableJoint");
    } else if (!joint->connectedBody) {
      Fault(o, "Drag's joint has no connected body part");
    } else if (!joint->connectedBody->transform().parent()) {
      Fault(o, "Drag's body part has no parent node to measure its reach from");
    }
  }

  void Need(const GameObject& o, bool present, const char* kind, const char* field) {
    if (!present) Fault(o, std::string(kind) + " needs its " + field);
  }

  void CheckProp(const GameObject& o, const PropBase& prop) {
    Need(o, o.GetComponent<engine::AudioSource>() != nullptr, "a prop", "AudioSource");
    // The first matching kind decides which fields are tested; a prop of another kind, such as
    // Cat, needs only the AudioSource.
    if (const auto* baby = dynamic_cast<const Baby*>(&prop)) {
      Need(o, static_cast<bool>(baby->cry), "Baby", "cry");
      CheckFace(o, baby->mesh.get(), "Baby's mesh");
    } else if (const auto* clock = dynamic_cast<const Clock*>(&prop)) {
      Need(o, static_cast<bool>(clock->effect1), "Clock", "effect1");
      Need(o, static_cast<bool>(clock->effect2), "Clock", "effect2");
    } else if (const auto* human = dynamic_cast<const Human*>(&prop)) {
      Need(o, static_cast<bool>(human->angry), "Human", "angry");
      Need(o, static_cast<bool>(human->eyes), "Human", "eyes");
    } else if (const auto* bottle = dynamic_cast<const Bottle*>(&prop)) {
      // The effect is required only of a bottle with borke set.
      if (bottle->borke) Need(o, static_cast<bool>(bottle->Effect), "Bottle", "Effect");
    }
  }

  void CheckFace(const GameObject& o, const engine::SkinnedMeshRenderer* mesh, const char* kind) {
    if (!mesh) {
      // A fault arises only when both sources fall short: two entries in the renderer's own list,
      // or two shapes in its shared mesh, are each enough.
      Fault(o, std::string(kind) + " needs a SkinnedMeshRenderer");
    } else if (mesh->blendShapes().size() < 2 &&
               (!mesh->sharedMesh() || mesh->sharedMesh()->blendShapeCount() < 2)) {
      Fault(o, std::string(kind) + " needs two blend shapes");
    }
  }

  void CheckWater(const GameObject& o, const Water& water) {
    Need(o, static_cast<bool>(water.obj), "Water", "splash template (obj)");
    Need(o, static_cast<bool>(water.audioSource), "Water", "audioSource");
    const auto* volume = o.GetComponent<engine::Collider>();
    if (!volume || !volume->isTrigger) Fault(o, "Water needs a trigger collider");
  }

  const GameObject& root_;
  std::vector<std::string> faults_;
  bool has_exit_ = false;
  bool has_goal_part_ = false;
};

}  // namespace

std::vector<std::string> Check(const GameObject& level) {
  Checker checker(level);
  checker.Visit(level);
  return checker.Finish();
}

}  // namespace PlayContent
