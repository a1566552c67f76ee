/*
 * Builds a frame, lets the registered screen passes draw into it, hands it to the current backend
 * and then serves the queued screenshots. All calls work on one process-wide state holding the
 * backend, the last frame, the passes and the requests. A null backend stands in until
 * UseGlBackend succeeds, and again after Shutdown, so the other calls can use the backend without
 * checking the pointer.
 */
#include "engine/render/Graphics.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/Vibration.h"
#include "engine/reflect/Class.h"
#include "engine/render/RenderBackend.h"

namespace engine {

namespace {

struct Pass {
  int id;
  std::function<void(ScreenDraw&)> draw;
};

struct Request {
  std::string path;
  std::function<void(bool, const std::string&)> done;
};

struct GraphicsState {
  std::unique_ptr<RenderBackend> backend = std::make_unique<NullBackend>();
  Frame frame;
  int64_t frames = 0;
  std::vector<Pass> passes;
  int next_pass = 1;
  std::vector<Request> requests;
  // -1 matches no real count, so even a first frame with 0 draw calls counts as changed.
  int logged_draw_calls = -1;
  // Lets the first frame log at once: 1 - (-300) = 301, which passes the 300-frame test. The next
  // line can then come at frame 301 at the earliest.
  int64_t logged_at = -300;
};

GraphicsState& GetGraphicsState() {
  // Never destroyed: a GL backend must not outlive its context in static destruction; Shutdown ends it.
  static GraphicsState* state = new GraphicsState();
  return *state;
}

}  // namespace

TIPTOE_REFLECT(Graphics, void) {
  t.static_field("drawCalls", &Graphics::drawCalls);
}

bool Graphics::UseGlBackend() {
  std::string error;
  // The pointer is null from here until one of the two branches below sets it, so nothing may call
  // the backend in between.
  GetGraphicsState().backend.reset();  // the old backend forgets its objects first
  auto gl = MakeGlBackend(error);
  if (!gl) {
    Debug::LogWarning("render: " + error + "; drawing nothing");
    GetGraphicsState().backend = std::make_unique<NullBackend>();
    return false;
  }
  GetGraphicsState().backend = std::move(gl);
  return true;
}

void Graphics::WarmUp() {
  GetGraphicsState().backend->WarmUp();
}

void Graphics::UseNullBackend() {
  GetGraphicsState().backend = std::make_unique<NullBackend>();
}

const char* Graphics::backendName() {
  return GetGraphicsState().backend->name();
}

bool Graphics::drawsPixels() {
  // Any backend that is not a NullBackend counts as drawing.
  return dynamic_cast<NullBackend*>(GetGraphicsState().backend.get()) == nullptr;
}

const Frame& Graphics::RenderFrame() {
  GraphicsState& s = GetGraphicsState();
  BuildFrame(s.frame);
  ScreenDraw draw(s.frame);
  // A pass may add or remove passes; those take effect from the next frame.
  const std::vector<Pass> passes = s.passes;
  // Passes run in the order they were added. A std::exception from one is logged and the rest
  // still run.
  for (const Pass& p : passes) {
    try {
      p.draw(draw);
    } catch (const std::exception& e) {
      Debug::LogException(std::string("render: a screen pass failed: ") + e.what());
    }
  }
  s.backend->Draw(s.frame);
  ++s.frames;
  drawCalls = s.frame.drawCalls();
  // The developer's view of the budget: a line when the count has changed, at most every 300 frames.
  if (drawsPixels() && drawCalls != s.logged_draw_calls && s.frames - s.logged_at >= 300) {
    s.logged_draw_calls = drawCalls;
    s.logged_at = s.frames;
    size_t meshes = 0;
    for (const CameraPass& c : s.frame.cameras)
      meshes += c.draws.size();
    Debug::Log("render: " + std::to_string(drawCalls) + " draw calls a frame (" +
               std::to_string(s.frame.shadow_casters.size()) + " shadow, " + std::to_string(meshes) +
               " scene, " + std::to_string(s.frame.screen_batches.size()) + " screen)");
  }
  Vibration::AdvanceShake();

  // Taken out of the state before the loop, so a `done` callback may call RequestScreenshot: the
  // new request joins the emptied queue and is served after the next frame.
  std::vector<Request> requests = std::move(s.requests);
  s.requests.clear();
  for (Request& r : requests) {
    std::string error;
    // Runs after Draw, so the picture includes this frame's screen passes.
    const bool ok = Screenshot(r.path, &error);
    if (r.done) {
      r.done(ok, error);
    } else if (!ok) {
      Debug::LogError("screenshot " + r.path + ": " + error);
    }
  }
  return s.frame;
}

const Frame& Graphics::lastFrame() {
  // The same object is rebuilt by each RenderFrame and emptied by Shutdown; copy what must last
  // longer.
  return GetGraphicsState().frame;
}

int64_t Graphics::framesRendered() {
  return GetGraphicsState().frames;
}

int64_t Graphics::textureUploads() {
  return GetGraphicsState().backend->textureUploads();
}

void Graphics::WaitForGpu() {
  GetGraphicsState().backend->Finish();
}

bool Graphics::Screenshot(const std::string& path, std::string* error) {
  std::string reason;
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  // A failed read skips the write, and `reason` comes from whichever step failed.
  bool ok = GetGraphicsState().backend->ReadPixels(w, h, rgba, reason) && WritePng(path, w, h, rgba, reason);
  if (!ok && error) *error = reason;
  return ok;
}

void Graphics::RequestScreenshot(std::string path, std::function<void(bool, const std::string&)> done) {
  GetGraphicsState().requests.push_back({std::move(path), std::move(done)});
}

int Graphics::AddScreenPass(std::function<void(ScreenDraw&)> pass) {
  // Ids count up from 1 and Shutdown does not reset them, so an old id never removes a newer pass.
  const int id = GetGraphicsState().next_pass++;
  GetGraphicsState().passes.push_back({id, std::move(pass)});
  return id;
}

void Graphics::RemoveScreenPass(int id) {
  std::erase_if(GetGraphicsState().passes, [id](const Pass& p) { return p.id == id; });
}

void Graphics::Shutdown() {
  GraphicsState& s = GetGraphicsState();
  // Replacing the backend destroys the old one here, while the caller can still have its context
  // alive.
  s.backend = std::make_unique<NullBackend>();
  s.passes.clear();
  s.requests.clear();
  s.frame = Frame{};
}

}  // namespace engine
