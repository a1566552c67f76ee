/*
 * Parses the host's text and hands the number to the adapter; text that fails to parse returns
 * before MiniGameManager::Instance() is called, so it cannot create the manager.
 */
#include "sdk/ViRaziBehaviour.h"

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "sdk/MiniGameManager.h"
#include "sdk/ZkUtil.h"

TIPTOE_REFLECT(ViRaziBehaviour, engine::Behaviour) {
  t.method("onVideoEnd", &ViRaziBehaviour::onVideoEnd);
}

void ViRaziBehaviour::onVideoEnd(const std::string& result) {
  const auto code = ZkUtil::ParseInt(result);
  if (!code) {
    engine::Debug::LogError("onVideoEnd: " + ZkUtil::Quote(result) + " is not a decimal integer; ignored");
    return;
  }
  MiniGameManager::Instance().gameEnter->onVideoEnd(*code);
}
