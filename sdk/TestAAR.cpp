/*
 * Each method passes its own host method name to the shared helper Ask, which calls the host with
 * an empty second argument and logs the text that comes back.
 */
#include "sdk/TestAAR.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "sdk/ZkUtil.h"

TIPTOE_REFLECT(TestAAR, engine::Behaviour) {
  t.method("ShowVideo", &TestAAR::ShowVideo);
  t.method("ShowInter", &TestAAR::ShowInter);
  t.method("ShowBanner", &TestAAR::ShowBanner);
}

namespace {

void Ask(const std::string& method) {
  engine::Debug::Log("------" + ZkUtil::CallHost(method, {}));
}

}  // namespace

void TestAAR::ShowVideo() {
  Ask("showVideo");
}

void TestAAR::ShowInter() {
  Ask("showInter");
}

void TestAAR::ShowBanner() {
  Ask("showBanner");
}
