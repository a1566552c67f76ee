#include "sdk/ZkCallBackManager.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <utility>

#include "engine/base/Log.h"
#include "engine/reflect/Class.h"
#include "engine/reflect/JsonText.h"
#include "sdk/ZkCommonResponse.h"

using engine::Debug;

TIPTOE_REFLECT(ZkCallBackManager, void) {
  t.static_field("responseCallBacks", &ZkCallBackManager::responseCallBacks);
  t.static_field("id", &ZkCallBackManager::id);
}

namespace {

// A member of the answer as text: texts as they are, numbers and booleans in their JSON form, null or
// absent as "". False for anything else.
bool ReadText(const engine::Json& answer, const char* name, std::string& out) {
  const auto it = answer.find(name);
  if (it == answer.end() || it->is_null()) return true;
  if (it->is_string()) {
    out = it->get<std::string>();
    return true;
  }
  if (it->is_number() || it->is_boolean()) {
    out = it->dump();
    return true;
  }
  return false;
}

}  // namespace

int ZkCallBackManager::GenarateId() {
  if (id > 1000000) id = 0;
  return ++id;
}

std::string ZkCallBackManager::getKey() {
  // The local wall clock read as if it were UTC: the seconds since 1970 plus the zone's offset.
  const auto now = std::chrono::system_clock::now();
  const std::time_t whole = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  const double offset = static_cast<double>(timegm(&local) - whole);
  const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count() + offset;
  return std::to_string(std::llround(seconds)) + "-" + std::to_string(GenarateId());
}

std::string ZkCallBackManager::Add(ZkResponseCallback callback) {
  if (!callback) return {};
  std::string key = getKey();
  responseCallBacks[key] = std::move(callback);
  return key;
}

void ZkCallBackManager::InvokeResponseCallback(const std::string& str) {
  Debug::Log("回调了：" + str);
  if (str.empty()) {
    Debug::LogWarning("InvokeResponseCallback str is null");
    return;
  }
  engine::Json answer;
  try {
    answer = engine::ParseJson(str);
  } catch (const engine::ReadError&) {
    // Reported below with the answer as it came.
  }
  ZkCommonResponse response;
  if (!answer.is_object() || !ReadText(answer, "callbackId", response.callbackId) ||
      !ReadText(answer, "errMsg", response.errMsg) || !ReadText(answer, "errCode", response.errCode)) {
    Debug::LogError("InvokeResponseCallback: not a response object: " + str);
    return;
  }
  const auto it = responseCallBacks.find(response.callbackId);
  if (it == responseCallBacks.end()) {
    Debug::LogWarning("InvokeResponseCallback responseCallBacks get null id = " + response.callbackId);
    return;
  }
  // Removed before it runs: the callback may add or answer others.
  ZkResponseCallback callback = std::move(it->second);
  responseCallBacks.erase(it);
  callback(&response);
}
