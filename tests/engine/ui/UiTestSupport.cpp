#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {

TIPTOE_REFLECT(Recorder, engine::Behaviour) {}
TIPTOE_REFLECT(DragRecorder, engine::Behaviour) {}

}  // namespace uitest
