/*
 * Sends label requests through engine::Http and keeps their handles, so that the destructor can
 * cancel those still open.
 */
#include "sdk/LabelTransport.h"

#include <utility>

#include "engine/base/Object.h"

HttpLabelTransport::HttpLabelTransport(const engine::Object* owner, engine::HttpOptions options)
    : owner_(owner ? owner->life() : nullptr), options_(std::move(options)) {}

HttpLabelTransport::~HttpLabelTransport() {
  for (const engine::HttpHandle h : pending_)
    engine::Http::Cancel(h);
}

void HttpLabelTransport::Get(const std::string& url, Done done) {
  // Finished handles are dropped on each new request, which keeps the list from growing.
  std::erase_if(pending_, [](engine::HttpHandle h) { return !engine::Http::IsPending(h); });
  const engine::Object* owner = nullptr;
  if (owner_) {
    // Here done is discarded without being called.
    if (!owner_->alive) return;  // its replies could never be delivered
    owner = owner_->object;
  }
  pending_.push_back(engine::Http::Get(url, std::move(done), options_, owner));
}
