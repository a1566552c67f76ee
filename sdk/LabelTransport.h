// LabelTransport: how the label configuration's documents are fetched. The loader only ever asks for a
// GET of an address and waits for the outcome, so tests hand it a scripted transport and need no network;
// the game uses HttpLabelTransport, which goes through engine::Http (HTTPS only, verified certificates,
// size and time limits).
//
// Contract for implementations: `done` runs later, on the main thread, at most once, and never from
// inside Get itself; after the transport is destroyed it never runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Http.h"

namespace engine {
struct ObjectLife;
}

class LabelTransport {
 public:
  using Done = std::function<void(const engine::HttpResponse& response)>;

  virtual ~LabelTransport() = default;
  virtual void Get(const std::string& url, Done done) = 0;
};

// Requests over engine::Http, polled by the frame loop at step 1 of every frame. With an owner, nothing is
// delivered once the owner is destroyed; whatever is still pending when the transport goes is cancelled.
class HttpLabelTransport final : public LabelTransport {
 public:
  explicit HttpLabelTransport(const engine::Object* owner = nullptr, engine::HttpOptions options = {});
  ~HttpLabelTransport() override;
  HttpLabelTransport(const HttpLabelTransport&) = delete;
  HttpLabelTransport& operator=(const HttpLabelTransport&) = delete;

  void Get(const std::string& url, Done done) override;

 private:
  std::shared_ptr<engine::ObjectLife> owner_;  // null without an owner
  engine::HttpOptions options_;
  std::vector<engine::HttpHandle> pending_;
};
