#include "tests/engine/ui/UiTestSupport.h"

namespace uitest {

TIPTOE_REFLECT(Recorder, engine::Behaviour) {}

}  // namespace uitest
