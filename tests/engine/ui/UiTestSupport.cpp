/*
 * Registers the two recording components for reflection, with no fields of their own.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include "engine/reflect/Class.h"

namespace uitest {

TIPTOE_REFLECT(Recorder, engine::Behaviour) {}
TIPTOE_REFLECT(DragRecorder, engine::Behaviour) {}

}  // namespace uitest
