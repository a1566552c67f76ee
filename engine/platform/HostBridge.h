// HostBridge: how the game reaches the application that hosts it (ads, analytics, agreement pages).
//
// The host exposes static methods on one class; each takes only texts and returns a text. A bridge calls
// such a method by name:
//
//   std::string age = HostBridge::Current()->CallStatic("getGameAge", {});       // throws HostError
//   HostResult r = HostBridge::Current()->TryCallStatic("gameEvent", {"start"});  // never throws
//
// Failures are exceptions of one type, HostError, whose kind says what went wrong: no host installed, no
// such method (the name, or the number of texts, matches nothing), the host method threw, or the bridge
// itself failed (VM unreachable). Game code that must carry on regardless uses TryCallStatic, which turns
// every failure into a HostResult with the error and an empty text. Nothing here ever ends the process.
//
// One bridge is current per process. SetCurrent hands it over; Current returns shared ownership, so a call
// in flight on another thread keeps the old bridge alive while a new one is installed. With none
// installed, Current returns a bridge whose every call fails with HostError::Kind::kNoHost.
//
// The host answers asynchronously with messages to named scene objects; those travel through
// HostMessages, not through this interface.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class HostError : public std::runtime_error {
 public:
  enum class Kind {
    kNoHost,         // no bridge is installed
    kMissingMethod,  // no static method of that name taking that many texts and returning a text
    kHostException,  // the host method threw; the detail carries the host's description
    kBridgeFailure,  // the bridge could not make the call at all (VM not reachable, thread not attached)
  };

  HostError(Kind kind, std::string method, const std::string& detail);

  Kind kind() const noexcept { return kind_; }
  // The host method the failed call named ("" when the failure was not about one call).
  const std::string& method() const noexcept { return method_; }

  static const char* KindName(Kind kind);

 private:
  Kind kind_;
  std::string method_;
};

// The outcome of TryCallStatic: the host's text, or the error (and an empty text).
struct HostResult {
  std::string text;
  std::optional<HostError> error;

  bool ok() const { return !error.has_value(); }
};

class HostBridge {
 public:
  virtual ~HostBridge() = default;

  // Calls the host class's static method `method` with `args` as its String parameters and returns its
  // String result (a null result reads as ""). Safe from any thread. Throws HostError, nothing else.
  virtual std::string CallStatic(const std::string& method, const std::vector<std::string>& args) = 0;

  // CallStatic for callers that must not fail: any exception becomes the result's error.
  HostResult TryCallStatic(const std::string& method, const std::vector<std::string>& args = {});

  // The process's bridge; never null.
  static std::shared_ptr<HostBridge> Current();
  // Installs `bridge` as the process's bridge (null uninstalls it). Safe from any thread.
  static void SetCurrent(std::unique_ptr<HostBridge> bridge);
};

}  // namespace engine
