/*
 * Passes named calls with text arguments to the host and turns failures into empty strings. Both
 * CallMethod overloads check the handle and end in CallHost; ParseInt and Quote are independent
 * helpers for text going in or out.
 */
#include "sdk/ZkUtil.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/HostBridge.h"
#include "engine/reflect/Class.h"
#include "sdk/AndroidGame.h"

TIPTOE_REFLECT(ZkUtil, void) {
  t.static_field("Instance", &ZkUtil::s_instance);
  t.field("javaClass", &ZkUtil::javaClass);
  // Lambdas pick the overload, as both are registered under one name and differ only in their
  // number of arguments.
  t.method("CallMethod", [](ZkUtil& u, const std::string& methodName, const std::string& param) {
    return u.CallMethod(methodName, param);
  });
  t.method("CallMethod",
           [](ZkUtil& u, const std::string& methodName, const std::string& param,
              const std::string& isVictory) { return u.CallMethod(methodName, param, isVictory); });
}

ZkUtil::ZkUtil() : javaClass(AndroidGame::kHostClass) {}

ZkUtil& ZkUtil::Instance() {
  if (!s_instance) s_instance.reset(new ZkUtil());
  return *s_instance;
}

std::string ZkUtil::CallMethod(const std::string& methodName, const std::string& param) {
  // The handle only gates the call; its name is not passed on to CallHost.
  if (javaClass.empty()) return {};
  return CallHost(methodName, {param});
}

std::string ZkUtil::CallMethod(const std::string& methodName, const std::string& param,
                               const std::string& isVictory) {
  if (javaClass.empty()) return {};
  return CallHost(methodName, {param, isVictory});
}

std::string ZkUtil::CallHost(const std::string& method, const std::vector<std::string>& args) {
  engine::HostResult result = engine::HostBridge::Current()->TryCallStatic(method, args);
  if (!result.ok()) {
    engine::Debug::LogError(result.error->what());
    // Callers cannot tell this from a host method that answered with an empty text.
    return {};
  }
  return std::move(result.text);
}

std::optional<int> ZkUtil::ParseInt(std::string_view text) {
  // from_chars accepts a minus but no plus, so "+5" is cut to "5". "+-5" stays whole and is
  // refused; cut, it would read as -5.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The stop check refuses trailing characters: "12a" parses 12 but stops at "a".
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string ZkUtil::Quote(const std::string& text) {
  // No indent keeps the result on one line, and the replace handler substitutes invalid UTF-8
  // where the default would throw.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
