// RecordingHost: a host bridge that answers from a table and remembers every call, for tests and for the
// automation driver.
//
//   auto host = std::make_unique<RecordingHost>();
//   host->SetReturn("getNativePlatform", "vivo");
//   host->SetFailure("showVideo", HostError::Kind::kHostException);
//   ... run the game ...
//   EXPECT_EQ(host->Calls(), (std::vector<HostCall>{{"getNativePlatform", {}}, ...}));
//
// A method with no entry answers "". Failing calls are recorded too, since the game did make them. Safe to
// use from several threads. It sends no messages back: a test posts those into HostMessages itself.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace engine {

struct HostCall {
  std::string method;
  std::vector<std::string> args;

  bool operator==(const HostCall&) const = default;
};

class RecordingHost final : public HostBridge {
 public:
  std::string CallStatic(const std::string& method, const std::vector<std::string>& args) override;

  // Every call since construction or the last ClearCalls, oldest first.
  std::vector<HostCall> Calls() const;
  void ClearCalls();

  // What `method` answers from now on (replacing an earlier answer or failure).
  void SetReturn(const std::string& method, std::string text);
  // Makes `method` fail from now on with a HostError of `kind`, as a real host can.
  void SetFailure(const std::string& method, HostError::Kind kind, std::string detail = "simulated");

 private:
  struct Answer {
    std::string text;
    bool fails = false;
    HostError::Kind kind = HostError::Kind::kHostException;
  };

  mutable std::mutex mutex_;
  std::vector<HostCall> calls_;
  std::map<std::string, Answer, std::less<>> answers_;
};

}  // namespace engine
