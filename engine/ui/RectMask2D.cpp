#include "engine/ui/RectMask2D.h"

namespace engine {

TIPTOE_REFLECT(RectMask2D, Behaviour) {}

}  // namespace engine
