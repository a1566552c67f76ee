/*
 * Registers the contact-recording listener for reflection, exposing only its label by name.
 */
#include "tests/engine/physics/PhysicsTestSupport.h"

#include "engine/reflect/Class.h"

namespace physicstest {

TIPTOE_REFLECT(ContactRecorder, engine::Behaviour) {
  t.field("label", &ContactRecorder::label);
}

}  // namespace physicstest
