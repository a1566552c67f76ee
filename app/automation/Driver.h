// Driver: the automation driver's request handling — one JSON request in, one JSON response out — with
// the game's frames run only when a request asks for them (`step`, `tap`, `drag`, `key` with "press").
// The protocol is the project's automation document; the transports (standard input/output, loopback
// TCP) are in Server.h.
//
//   Driver driver({.frame_dt = 1.0 / 60}, AutomationHost::Install());
//   std::string response = driver.HandleLine(R"({"id": 1, "cmd": "step", "frames": 2})");
//   // {"id":1,"ok":true,"result":{"frame":2,"time":0.0333…,"unscaledTime":0.0333…}}
//
// Every malformed request (not JSON, no or an unknown command, a bad or unknown argument, an object,
// component, field or method that does not exist, a value of the wrong kind, a call with the wrong
// arguments) answers ok:false with a message naming what was wrong and changes nothing. Nothing a request
// carries can end the process except `quit`. Pointer, key and text events are queued and handed to the
// input hooks at step 2 of the next frame; host messages are delivered at step 1.
//
// Where the protocol leaves a choice, this driver takes these (each only adds to what a command means):
// `call` accepts a `field` path that leads to the object whose operation is called; `find` criteria may
// be combined and must all hold; `prefs` `set` infers `type` from the value when it is absent; `key`
// without `action` is a press; `host` without `arg` sends ""; `host_set` without `video_reply` sets no
// answer (its default, null), while `returns` adds to the answers given before. The renderer's and
// input's commands answer ok:false with the reason while their hooks are empty (Hooks.h).
//
// One driver per process (it hooks the frame loop); main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/automation/AutomationHost.h"
#include "app/automation/Hooks.h"
#include "app/automation/Request.h"
#include "engine/time/Time.h"

namespace tiptoe::automation {

class Driver {
 public:
  static constexpr size_t kMaxLineBytes = 1 << 20;
  static constexpr long kMaxFramesPerRequest = 1000000;
  // Deeper JSON is refused before it is parsed: nothing the protocol carries nests like that.
  static constexpr int kMaxNesting = 64;

  struct Settings {
    double frame_dt = engine::Time::kFixedFrameDelta;  // seconds of real time per frame
    bool headless = true;
  };

  Driver(Settings settings, std::shared_ptr<HostControl> host);
  ~Driver();
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;

  Hooks& hooks() { return hooks_; }

  // One request line (without its newline) → one response line (without a newline).
  std::string HandleLine(std::string_view line);
  // The response to a request line longer than kMaxLineBytes, which is never read whole.
  static std::string RefuseOverlongLine();
  // The response object for a parsed request.
  Json Handle(const Json& request);

  // `quit` was answered, or the game asked to quit during a frame.
  bool quitRequested() const;

  // Runs `frames` frames; stops early when the game asks to quit. Returns how many ran.
  long RunFrames(long frames);

 private:
  struct InputEvent {
    enum class Kind { Pointer, Key, Text };
    Kind kind = Kind::Pointer;
    int pointer = 0;
    PointerAction action = PointerAction::Down;
    engine::Vector2 position{0, 0};
    std::string text;  // key name or typed text
    bool down = false;
  };

  using Command = Json (Driver::*)(const Request&);
  static const std::vector<std::pair<const char*, Command>>& Commands();

  Json Step(const Request& r);
  Json Find(const Request& r);
  Json Get(const Request& r);
  Json Set(const Request& r);
  Json Call(const Request& r);
  Json Screen(const Request& r);
  Json ScreenPosition(const Request& r);
  Json Pointer(const Request& r);
  Json Tap(const Request& r);
  Json Drag(const Request& r);
  Json Key(const Request& r);
  Json TextInput(const Request& r);
  Json Host(const Request& r);
  Json HostCalls(const Request& r);
  Json HostSet(const Request& r);
  Json Log(const Request& r);
  Json Vibrations(const Request& r);
  Json Prefs(const Request& r);
  Json Scene(const Request& r);
  Json LoadScene(const Request& r);
  Json Screenshot(const Request& r);
  Json Quit(const Request& r);

  // Input helpers (DriverInput.cpp).
  void RequirePointerInput(const Request& r) const;
  engine::Vector2 PointArgument(const Request& r, const char* key);
  engine::Vector2 ScreenPositionOf(const Request& r, const char* key);
  void QueuePointer(int pointer, PointerAction action, engine::Vector2 at);
  void DeliverInput();

  Settings settings_;
  std::shared_ptr<HostControl> host_;
  Hooks hooks_;
  std::vector<InputEvent> input_;
  int input_hook_ = 0;
  bool quit_ = false;
};

}  // namespace tiptoe::automation
