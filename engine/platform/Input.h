// Input: the pointer, key and text state of the current frame.
//
// Everything that happens between two frames — OS events read by the window, or events injected by the
// automation driver and by tests — is queued and applied at step 2 of the next frame by Input::Update(),
// so every component sees the same state for the whole frame:
//
//   Input::InjectPointer(0, PointerAction::Down, 270, 480);   // pixels, origin bottom-left
//   Loop::RunFrame(dt);                                        // GetPointerDown(0) is true this frame,
//   Loop::RunFrame(dt);                                        // GetPointer(0) (held) the next ones
//
// Pointers: the mouse's left button and every touch are pointers with an id. The mouse and the first
// finger down are pointer 0 (so code written for a mouse works on a phone); further fingers take the
// lowest free id. A pointer is Down on the frame it is pressed, Held on later frames, Up on the frame it is
// released, and gone after that. Each pointer changes phase at most once a frame: a press and release
// that both arrive before one frame are seen as Down on that frame and Up on the next, so a quick tap is
// never lost. Keys follow the same rule. Key names are SDL's key names in lower case ("a", "escape",
// "space", "return", "f11", "left shift"); the phone's back button reads as "escape".
//
// Input does not know about UI elements or colliders; the event system turns pointers into UI and 3D
// pointer events.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

enum class PointerAction { Down, Move, Up };
enum class PointerPhase { Down, Held, Up };

struct Pointer {
  int id = 0;
  Vector2 position{0, 0};  // pixels, origin bottom-left
  Vector2 delta{0, 0};     // movement since the previous frame
  PointerPhase phase = PointerPhase::Down;
  bool touch = false;
};

class Input {
 public:
  // --- queueing (the window's event pump, the automation driver, tests) ---
  // `touch` marks a finger rather than the mouse (it only matters to touchCount).
  static void InjectPointer(int id, PointerAction action, float x, float y, bool touch = false);
  // `action` is "down", "move" or "up"; false (and nothing queued) for anything else.
  static bool InjectPointer(int id, std::string_view action, float x, float y);
  static void InjectKey(std::string_view name, bool down);
  static void InjectText(std::string utf8);
  // Moves the mouse cursor without a button (hover); pointer 0 is not created.
  static void InjectMouseMove(float x, float y);

  // Step 2 of the frame: applies the queued events to the frame's state.
  static void Update();
  // Forgets all state and queued events (tests; a scene restart keeps input as it is).
  static void Reset();

  // --- pointers ---
  // The pointers of this frame in id order, including those released this frame.
  static const std::vector<Pointer>& pointers() { return State().pointers; }
  // Null when the pointer is neither down, held nor released this frame.
  static const Pointer* GetPointer(int id);
  static bool GetPointerDown(int id) { return HasPhase(id, PointerPhase::Down); }
  static bool GetPointerHeld(int id) { return HasPhase(id, PointerPhase::Held); }
  static bool GetPointerUp(int id) { return HasPhase(id, PointerPhase::Up); }

  // The familiar mouse-style view of pointer 0: button 0 only.
  static Vector2 mousePosition() { return State().mouse_position; }
  static bool GetMouseButton(int button);  // down or held
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Pointers that come from fingers (none with a mouse).
  static int touchCount();

  // --- keys ---
  static bool GetKey(std::string_view name);  // down this frame or held
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKeyDown();
  // Takes this frame's press of a key: true when it went down this frame and nobody took the press yet;
  // GetKeyDown then reads false for it until its next press. A modal overlay takes the back key this way
  // so the screens beneath it never see it.
  static bool TakeKeyDown(std::string_view name);

  // Text typed since the previous frame (UTF-8), for the focused input field.
  static const std::string& inputString() { return State().text; }

  // Canonical key name: lower case, the phone's back button as "escape".
  static std::string KeyName(std::string_view name);

 private:
  struct Event {
    enum class Kind { Pointer, Key, Text, Hover } kind = Kind::Text;
    int id = 0;
    PointerAction action = PointerAction::Down;
    Vector2 position{0, 0};
    std::string text;    // key name or typed text
    bool down = false;   // keys
    bool touch = false;  // pointers
  };
  struct KeyState {
    std::string name;
    PointerPhase phase;
  };
  struct Data {
    std::deque<Event> queue;
    std::vector<Pointer> pointers;
    std::vector<KeyState> keys;
    std::string text;
    Vector2 mouse_position{0, 0};
  };
  static Data& State();
  static bool HasPhase(int id, PointerPhase phase);
  static const KeyState* FindKey(std::string_view name);
};

}  // namespace engine
