// The frame loop. One frame runs these steps, in this order; tests and replays depend on it, so keep
// RunFrame and this list in step:
//
//   1. Deliver queued messages: the host bridge's answers (to named objects, through SendMessage), the
//      finished HTTP requests, then whatever else hooks into Stage::Messages (the automation driver's
//      queued requests).
//   2. Read input (OS events, or the automation driver's injected events) into pointer and key state.
//   3. Start of every component that is waiting for it, in creation order.
//   4. Fixed steps: while the accumulator holds at least fixedDeltaTime: FixedUpdate, then the physics
//      step with its collision and trigger callbacks (Stage::Physics).
//   5. Event system: UI pointer events, then 3D pointer events (Stage::Events).
//   6. Update of every enabled component, in creation order.
//   7. Timers, tweens and routines (game time; unscaled ones on real time).
//   8. LateUpdate, then Stage::AfterLateUpdate (scroll views raise position-changed, once a frame).
//   9. End of frame: deferred destroys and release of destroyed objects, then Stage::Render (nothing
//      headless).
//
// Subsystems plug in with AddHook; hooks of one stage run in the order they were added. A failure thrown
// by a callback is written to the engine log and the frame goes on.
#pragma once

#include <functional>

namespace engine {

class Loop {
 public:
  enum class Stage { Messages, Input, Physics, Events, AfterLateUpdate, Render };

  static int AddHook(Stage stage, std::function<void()> hook);
  static void RemoveHook(int id);
  static void RemoveAllHooks();

  // Runs one frame that advances real time by `unscaled_dt` seconds.
  static void RunFrame(double unscaled_dt);
};

}  // namespace engine
