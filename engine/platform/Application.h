// Application: process-wide switches of the running game — the request to quit, and whether it runs
// without a window.
#pragma once

namespace engine {

class Application {
 public:
  // Asks the frame loop to stop after the current frame (a window close, the game's quit button).
  static void Quit() { quit_requested_ = true; }
  static bool quitRequested() { return quit_requested_; }
  static void ResetQuit() { quit_requested_ = false; }

  static bool isHeadless() { return headless_; }
  static void SetHeadless(bool headless) { headless_ = headless; }

 private:
  static inline bool quit_requested_ = false;
  static inline bool headless_ = true;
};

}  // namespace engine
