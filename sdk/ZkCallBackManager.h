// ZkCallBackManager: the table of callbacks waiting for a host answer, keyed by callback id.
//
//   std::string key = ZkCallBackManager::Add([](const ZkBaseResponse* r) { ... });   // "1766400000-1"
//   ... pass `key` to the host as the request's callbackId ...
//   ZkCallBackManager::InvokeResponseCallback(json);   // the host's DefaultResponseCallback text
//
// A key is the whole seconds (rounded) from 1970-01-01 00:00:00 to the local wall clock's now, a "-" and
// a counter that restarts after passing 1000000. Each callback runs at most once: the answer carrying its
// id removes it and runs it. An answer that is empty, not a JSON object, or whose id matches nothing is
// logged and runs nothing. A callback gets null when it is run without a response (ViRaziBridge's stubs).
// Main thread only; nothing in the game adds callbacks yet, so in this build the table stays empty.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/reflect/Declare.h"
#include "sdk/ZkBaseResponse.h"

using ZkResponseCallback = std::function<void(const ZkBaseResponse*)>;

struct ZkCallBackManager {
  TIPTOE_RECORD(ZkCallBackManager)

  static inline std::map<std::string, ZkResponseCallback> responseCallBacks;
  static inline int id = 0;

  static int GenarateId();
  static std::string getKey();
  // The key the callback is kept under; "" (and nothing kept) for an absent callback.
  static std::string Add(ZkResponseCallback callback);
  static void InvokeResponseCallback(const std::string& str);
};
