// ZkUtil: the analytics route to the host — one object per process, made with its own handle of the host
// class on first use of Instance().
//
//   ZkUtil::Instance().CallMethod("gameEvent", "reward_relive");
//   ZkUtil::Instance().CallMethod("gameEventLevelEnd", "3", "True");
//
// Every host call of the publishing services goes through CallHost, which uses the process's HostBridge
// and never throws: a failed call (no host, no such method, the host threw) is logged as an error and
// gives "". ParseInt is the one reading of the host's decimal answers.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/reflect/Declare.h"

class ZkUtil : public engine::Object {
  TIPTOE_CLASS(ZkUtil)

  static ZkUtil& Instance();
  // Forgets the process's ZkUtil (tests).
  static void ResetForTest() { s_instance.reset(); }

  // The host class handle: its name; empty means no handle.
  std::string javaClass;

  // The host's static method `methodName` with one or two texts; "" without a handle or on failure.
  std::string CallMethod(const std::string& methodName, const std::string& param);
  std::string CallMethod(const std::string& methodName, const std::string& param,
                         const std::string& isVictory);

  // Calls the host through HostBridge::Current(); a failure is logged and gives "".
  static std::string CallHost(const std::string& method, const std::vector<std::string>& args);
  // A whole text of decimal digits with an optional sign, in the range of int; nullopt otherwise.
  static std::optional<int> ParseInt(std::string_view text);
  // `text` as a quoted, escaped JSON string, for putting outside input into one log line.
  static std::string Quote(const std::string& text);

  // The one instance, once made (the automation driver's "ZkUtil.Instance").
  static inline std::unique_ptr<ZkUtil> s_instance;

 private:
  ZkUtil();
};
