/*
 * Registers RectMask2D with reflection as a Behaviour with no fields.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/reflect/Class.h"

namespace engine {

TIPTOE_REFLECT(RectMask2D, Behaviour) {}

}  // namespace engine
