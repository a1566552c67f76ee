/*
 * Creates the single instance on demand and exposes its pointer to reflection.
 */
#include "sdk/ViRazi.h"

#include "engine/reflect/Class.h"

TIPTOE_REFLECT(ViRazi, BaseViRazi) {
  t.static_field("Instance", &ViRazi::s_instance);
}

ViRazi& ViRazi::Instance() {
  if (!s_instance) s_instance.reset(new ViRazi());
  return *s_instance;
}
