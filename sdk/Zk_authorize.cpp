#include "sdk/Zk_authorize.h"

#include <utility>

TIPTOE_REFLECT(Zk_authorize, engine::Behaviour) {
  t.field("onAgreeAction", &Zk_authorize::onAgreeAction);
  t.field("onRefuseAction", &Zk_authorize::onRefuseAction);
  t.method("show", [](Zk_authorize& a) { a.show({}, {}); });
}

void Zk_authorize::show(Callback onAgree, Callback onRefuse) {
  onAgreeAction = std::move(onAgree);
  onRefuseAction = std::move(onRefuse);
}
