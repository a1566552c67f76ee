// The player's commands: pointer, tap, drag, key, text_input. Events are queued here and handed to the
// input queue just before step 2 of the next frame, so a `pointer` request takes effect at the next `step`
// and a tap is exactly "down, one frame, up, one frame".
#include <cmath>

#include "app/automation/Addressing.h"
#include "app/automation/Driver.h"
#include "engine/scene/GameObject.h"

namespace tiptoe::automation {

namespace {

constexpr long kMaxPointerId = 31;
// Limits the move frames only; the press and the release add two more, so the longest drag runs
// 100002 frames.
constexpr long kMaxDragFrames = 100000;

PointerAction ParseAction(const Request& r) {
  const std::string action = r.String("action");
  if (action == "down") return PointerAction::Down;
  if (action == "move") return PointerAction::Move;
  if (action == "up") return PointerAction::Up;
  r.Fail("action must be \"down\", \"move\" or \"up\", got \"" + action + "\"");
}

Json Point(engine::Vector2 at) {
  return Json::array({at.x, at.y});
}

}  // namespace

// Called after the arguments are read and before anything is queued, so a refused request leaves
// no stray event in input_.
void Driver::RequirePointerInput(const Request& r) const {
  if (!hooks_.inject_pointer) r.Fail("no input in this build: pointer events cannot be delivered");
}

// The object is looked up first, so a wrong name is reported as such even when there is no
// renderer hook.
engine::Vector2 Driver::ScreenPositionOf(const Request& r, const char* key) {
  engine::GameObject& go = ObjectArgument(r, key);
  if (!hooks_.screen_position)
    r.Fail("no renderer in this build: screen positions need the camera and UI layout");
  const std::optional<engine::Vector2> at = hooks_.screen_position(go);
  if (!at)
    r.Fail(std::string(key) + ": object " + std::to_string(go.GetInstanceID()) + " is not on the screen");
  return *at;
}

// An array is taken as [x, y]; anything else is treated as an object reference and resolved to its
// position on the screen.
engine::Vector2 Driver::PointArgument(const Request& r, const char* key) {
  const Json* v = r.Find(key);
  if (!v) r.Fail(std::string("needs ") + key);
  if (v->is_array()) {
    if (v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
      r.Fail(std::string(key) + " must be [x, y] or an object");
    const double x = (*v)[0].get<double>();
    const double y = (*v)[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y)) r.Fail(std::string(key) + " must be finite");
    return {static_cast<float>(x), static_cast<float>(y)};
  }
  return ScreenPositionOf(r, key);
}

void Driver::QueuePointer(int pointer, PointerAction action, engine::Vector2 at) {
  InputEvent e;
  e.kind = InputEvent::Kind::Pointer;
  e.pointer = pointer;
  e.action = action;
  e.position = at;
  input_.push_back(std::move(e));
}

void Driver::DeliverInput() {
  std::vector<InputEvent> events;
  // Swapping empties input_ before any hook runs. An event queued from inside a hook then waits
  // for the next frame and does not alter the vector being walked.
  events.swap(input_);
  for (const InputEvent& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Pointer:
        // An event whose hook is empty is dropped, not kept for later.
        if (hooks_.inject_pointer) hooks_.inject_pointer(e.pointer, e.action, e.position.x, e.position.y);
        break;
      case InputEvent::Kind::Key:
        if (hooks_.inject_key) hooks_.inject_key(e.text, e.down);
        break;
      case InputEvent::Kind::Text:
        if (hooks_.inject_text) hooks_.inject_text(e.text);
        break;
    }
  }
}

// Only queues the event. Several pointer requests made before a step are all delivered in the same
// frame, in the order they came.
Json Driver::Pointer(const Request& r) {
  r.Check({"action", "x", "y", "pointer"});
  const PointerAction action = ParseAction(r);
  const engine::Vector2 at{static_cast<float>(r.Number("x")), static_cast<float>(r.Number("y"))};
  const int pointer = static_cast<int>(r.Int("pointer", 0, kMaxPointerId, 0));
  RequirePointerInput(r);
  QueuePointer(pointer, action, at);
  return nullptr;
}

Json Driver::Tap(const Request& r) {
  r.Check({"object", "x", "y"});
  engine::Vector2 at;
  if (r.Has("object")) {
    if (r.Has("x") || r.Has("y")) r.Fail("give object or x and y, not both");
    // Resolved once, before the press, so the release lands on the same point even if the object
    // moves or disappears in between.
    at = ScreenPositionOf(r, "object");
  } else {
    at = {static_cast<float>(r.Number("x")), static_cast<float>(r.Number("y"))};
  }
  RequirePointerInput(r);
  QueuePointer(0, PointerAction::Down, at);
  // Delivery happens once per frame, so without this run the press and the release would arrive
  // together.
  RunFrames(1);
  QueuePointer(0, PointerAction::Up, at);
  RunFrames(1);
  return Point(at);
}

Json Driver::Drag(const Request& r) {
  r.Check({"from", "to", "frames"});
  // Both ends are fixed before the first frame, so an object that follows the pointer does not
  // shift the path.
  const engine::Vector2 from = PointArgument(r, "from");
  const engine::Vector2 to = PointArgument(r, "to");
  const long frames = r.Int("frames", 1, kMaxDragFrames, 10);
  RequirePointerInput(r);
  QueuePointer(0, PointerAction::Down, from);
  RunFrames(1);
  // Starts at 1 because the press already covered the start point. With 4 frames the moves fall at
  // 0.25, 0.5, 0.75 and 1 of the way, so the last one reaches the end point before the release,
  // and the whole drag takes 6 frames.
  for (long i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    QueuePointer(0, PointerAction::Move, from + (to - from) * t);
    RunFrames(1);
  }
  QueuePointer(0, PointerAction::Up, to);
  RunFrames(1);
  return nullptr;
}

// A press runs two frames before it answers. A lone "down" or "up" is only queued for the next
// frame, so a key sent "down" gets no release from here until an "up" or a press is requested.
Json Driver::Key(const Request& r) {
  r.Check({"key", "action"});
  const std::string key = r.String("key");
  const std::string action = r.OptString("action").value_or("press");
  if (action != "down" && action != "up" && action != "press")
    r.Fail("action must be \"down\", \"up\" or \"press\", got \"" + action + "\"");
  // Checked before queueing, as DeliverInput would otherwise drop the event without a word.
  if (!hooks_.inject_key) r.Fail("no input in this build: key events cannot be delivered");
  auto queue = [&](bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.text = key;
    e.down = down;
    input_.push_back(std::move(e));
  };
  if (action == "press") {
    queue(true);
    RunFrames(1);
    queue(false);
    RunFrames(1);
  } else {
    queue(action == "down");
  }
  return nullptr;
}

Json Driver::TextInput(const Request& r) {
  r.Check({"text"});
  const std::optional<std::string> text = r.OptString("text");
  if (!text) r.Fail("needs text");
  if (!hooks_.inject_text) r.Fail("no input in this build: text cannot be typed");
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = *text;
  // The whole text travels as one event and reaches the hook in a single call, in order with any
  // queued pointer and key events.
  input_.push_back(std::move(e));
  return nullptr;
}

}  // namespace tiptoe::automation
