#include "sdk/Zk_privacy.h"

TIPTOE_REFLECT(Zk_privacy, engine::Behaviour) {
  t.method("show", &Zk_privacy::show);
}

void Zk_privacy::show(const std::string& type) {
  shows_user_ = type == "user";
}
