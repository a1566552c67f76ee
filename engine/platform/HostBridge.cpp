/*
 * Holds the process's current bridge and turns failed host calls into readable errors or results.
 * The slot starts with a NoHost and SetCurrent swaps null for another, so Current always yields a
 * bridge to call. One mutex guards the slot, but only while the pointer is copied or exchanged;
 * host calls themselves run outside it.
 */
#include "engine/platform/HostBridge.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {

// The method name may be anything a caller passed; keep the message one readable line even so.
std::string Printable(const std::string& name) {
  std::string out;
  for (const char c : name) {
    // Control characters become hex escapes, so a newline (0x0A) prints as \x0a. The cast matters
    // where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative and be escaped
    // too.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::string DescribeError(HostError::Kind kind, const std::string& method, const std::string& detail) {
  // For example, kMissingMethod on "showVideo" with no detail reads "host call showVideo: no such
  // host method".
  std::string text = method.empty() ? std::string("host bridge") : "host call " + Printable(method);
  text += ": ";
  text += HostError::KindName(kind);
  if (!detail.empty()) text += " (" + detail + ")";
  return text;
}

class NoHost final : public HostBridge {
 public:
  std::string CallStatic(const std::string& method, const std::vector<std::string>&) override {
    throw HostError(HostError::Kind::kNoHost, method, "");
  }
};

std::mutex& CurrentMutex() {
  static std::mutex mutex;
  return mutex;
}

// Deliberately never destroyed: a thread still calling the host during process exit must not find it gone.
std::shared_ptr<HostBridge>& CurrentSlot() {
  static auto* slot = new std::shared_ptr<HostBridge>(std::make_shared<NoHost>());
  return *slot;
}

}  // namespace

// The base is initialised first, so the message is built from `method` before it is moved into the
// member.
HostError::HostError(Kind kind, std::string method, const std::string& detail)
    : std::runtime_error(DescribeError(kind, method, detail)), kind_(kind), method_(std::move(method)) {}

const char* HostError::KindName(Kind kind) {
  switch (kind) {
    case Kind::kNoHost:
      return "no host installed";
    case Kind::kMissingMethod:
      return "no such host method";
    case Kind::kHostException:
      return "the host method threw";
    case Kind::kBridgeFailure:
      return "the bridge failed";
  }
  // Reached only by a value outside the enumerators.
  return "unknown failure";
}

HostResult HostBridge::TryCallStatic(const std::string& method, const std::vector<std::string>& args) {
  try {
    return HostResult{CallStatic(method, args), std::nullopt};
  } catch (const HostError& error) {
    // HostError must be caught before std::exception, its base; otherwise its kind would be
    // flattened to kBridgeFailure.
    return HostResult{{}, error};
  } catch (const std::exception& error) {
    return HostResult{{}, HostError(HostError::Kind::kBridgeFailure, method, error.what())};
  } catch (...) {
    return HostResult{{}, HostError(HostError::Kind::kBridgeFailure, method, "unknown exception")};
  }
}

std::shared_ptr<HostBridge> HostBridge::Current() {
  std::lock_guard lock(CurrentMutex());
  // The returned copy is made before the lock is released, and it keeps the bridge alive after a
  // later SetCurrent.
  return CurrentSlot();
}

void HostBridge::SetCurrent(std::unique_ptr<HostBridge> bridge) {
  std::shared_ptr<HostBridge> next =
      bridge ? std::shared_ptr<HostBridge>(std::move(bridge)) : std::make_shared<NoHost>();
  std::shared_ptr<HostBridge> previous;
  {
    std::lock_guard lock(CurrentMutex());
    previous = std::exchange(CurrentSlot(), std::move(next));
  }
  // `previous` is released here, outside the lock, so a bridge's destructor may itself call Current().
}

}  // namespace engine
