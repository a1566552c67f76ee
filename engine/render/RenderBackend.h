// RenderBackend: what draws a built Frame. The GL ES backend draws it into the window's context; the
// null backend (headless, or when no GL context could be made) draws nothing — Graphics keeps the frame
// either way, so the state of what would be drawn stays readable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Frame.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  virtual void Draw(const Frame& frame) = 0;
  // The picture of the last Draw, rows top to bottom, RGBA. False (with the reason) when there is none.
  virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba, std::string& error) = 0;
  // The object at `key` (a mesh, a picture) is gone: free what was made from it.
  virtual void Forget(const void* key) { (void)key; }
  // Blocks until everything drawn so far is finished (measurements only).
  virtual void Finish() {}
  // Readies the driver for the first frames' draws on a thread of its own while the caller goes on; the
  // backend's next call waits for it. Nothing by default.
  virtual void WarmUp() {}
  // How many times a picture's pixels went to the GPU: once each, and again after each change.
  virtual int64_t textureUploads() const { return 0; }
};

class NullBackend final : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  void Draw(const Frame&) override { ++frames_; }
  bool ReadPixels(int&, int&, std::vector<uint8_t>&, std::string& error) override {
    error = "nothing is drawn without a GL context (headless)";
    return false;
  }
  int64_t frames() const { return frames_; }

 private:
  int64_t frames_ = 0;
};

// The GL ES 3.0 backend, for the context current on this thread. Null (and the reason in `error`) when
// the context lacks what it needs.
std::unique_ptr<RenderBackend> MakeGlBackend(std::string& error);

}  // namespace engine
