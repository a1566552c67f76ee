/*
 * Finds nodes below a start node, turns nodes and edits one component of a position or scale. An
 * edit reads the whole vector, changes it in Edited and writes it back through the matching
 * setter. The turns build a target rotation from a direction: LookAtPosition goes through
 * LookAtDirection, which blends by frame time, while LookAt2D sets the result at once.
 */
#include "common/TransformHelper.h"

#include "engine/time/Time.h"

#include <algorithm>

namespace {

using engine::Quaternion;
using engine::Vector3;

// Takes v by value, so the caller's vector stays as it was. For (1, 2, 3), axis 1 and value 5, add
// gives (1, 7, 3) and set gives (1, 5, 3). The axis is not checked and must be 0, 1 or 2.
Vector3 Edited(Vector3 v, int axis, float value, bool add) {
  v[axis] = add ? v[axis] + value : value;
  return v;
}

}  // namespace

engine::Transform* TransformHelper::FindChildByName(const engine::Transform& start, std::string_view name) {
  if (engine::Transform* direct = start.Find(name)) return direct;
  for (size_t i = 0; i < start.childCount(); ++i) {
    if (engine::Transform* deeper = FindChildByName(*start.GetChild(i), name)) return deeper;
  }
  return nullptr;
}

float TransformHelper::FrameTime() { return engine::Time::deltaTime(); }

void TransformHelper::LookAtDirection(engine::Transform& node, const Vector3& direction, float rotateSpeed,
                                      float deltaTime) {
  // The limit is on the squared length, so it stands for a length of 1e-5; shorter directions give
  // no usable forward.
  if (glm::dot(direction, direction) < 1e-10f) return;
  const Quaternion from = node.rotation();
  Quaternion to = engine::LookRotation(direction, engine::kWorldUp);
  // q and -q are the same rotation; blending towards the nearer one turns the short way round.
  if (glm::dot(from, to) < 0) to = -to;
  // With deltaTime 0.02 and rotateSpeed 5, t is 0.1, a tenth of the blend; the clamp keeps a long
  // frame from overshooting the target.
  const float t = std::clamp(deltaTime * rotateSpeed, 0.0f, 1.0f);
  // A weighted sum of two unit quaternions is generally shorter than 1, so it is normalised before
  // it is used as a rotation.
  node.set_rotation(glm::normalize(from * (1 - t) + to * t));
}

void TransformHelper::LookAtPosition(engine::Transform& node, const Vector3& position, float rotateSpeed,
                                     float deltaTime) {
  LookAtDirection(node, position - node.position(), rotateSpeed, deltaTime);
}

void TransformHelper::LookAt2D(engine::Transform& node, const engine::Vector2& point) {
  const Vector3 here = node.position();
  // The height difference is left out, so the node turns about the vertical only and does not
  // tilt.
  const Vector3 direction(point.x - here.x, 0, point.y - here.z);
  const float length = glm::length(direction);
  // Written as a negated test so that a NaN length returns here as well as zero, before the
  // division.
  if (!(length > 0)) return;
  node.set_rotation(engine::LookRotation(direction / length, engine::kWorldUp));
}

void TransformHelper::EditPosition(engine::Transform& node, int axis, float value, bool add) {
  node.set_position(Edited(node.position(), axis, value, add));
}

void TransformHelper::EditLocalPosition(engine::Transform& node, int axis, float value, bool add) {
  node.set_localPosition(Edited(node.localPosition(), axis, value, add));
}

void TransformHelper::EditLocalScale(engine::Transform& node, int axis, float value, bool add) {
  node.set_localScale(Edited(node.localScale(), axis, value, add));
}
