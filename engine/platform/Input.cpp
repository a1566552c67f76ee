#include "engine/platform/Input.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <string>
#include <vector>

namespace engine {

Input::Data& Input::State() {
  static Data data;
  return data;
}

std::string Input::KeyName(std::string_view name) {
  std::string out(name);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (out == "ac back") return "escape";
  return out;
}

void Input::InjectPointer(int id, PointerAction action, float x, float y, bool touch) {
  Event e;
  e.kind = Event::Kind::Pointer;
  e.id = id;
  e.action = action;
  e.position = {x, y};
  e.touch = touch;
  State().queue.push_back(std::move(e));
}

bool Input::InjectPointer(int id, std::string_view action, float x, float y) {
  if (action == "down") {
    InjectPointer(id, PointerAction::Down, x, y);
  } else if (action == "move") {
    InjectPointer(id, PointerAction::Move, x, y);
  } else if (action == "up") {
    InjectPointer(id, PointerAction::Up, x, y);
  } else {
    return false;
  }
  return true;
}

void Input::InjectKey(std::string_view name, bool down) {
  Event e;
  e.kind = Event::Kind::Key;
  e.text = KeyName(name);
  e.down = down;
  State().queue.push_back(std::move(e));
}

void Input::InjectText(std::string utf8) {
  Event e;
  e.kind = Event::Kind::Text;
  e.text = std::move(utf8);
  State().queue.push_back(std::move(e));
}

void Input::InjectMouseMove(float x, float y) {
  Event e;
  e.kind = Event::Kind::Hover;
  e.position = {x, y};
  State().queue.push_back(std::move(e));
}

void Input::Reset() {
  State() = Data{};
}

namespace {

// What an event does to its key's or pointer's phase: nothing, a change, or a second change this frame,
// which waits for the next frame.
enum class PhaseChange { None, Made, Second };

// One phase change per pointer (and per key) per frame. The first event that would change a source's
// phase a second time waits for the next frame, and so does everything queued after it for the same
// source, so the order of that source's events is kept.
template <class Id>
class OnePhaseChangePerFrame {
 public:
  // Applies an event of source `id` unless the source already waits; false: the event waits too.
  // `apply(changed)` is told whether the source's phase changed this frame already.
  template <class Apply>
  bool Admit(const Id& id, Apply apply) {
    if (Contains(waiting_, id)) return false;
    switch (apply(Contains(changed_, id))) {
      case PhaseChange::None:
        return true;
      case PhaseChange::Made:
        changed_.push_back(id);
        return true;
      case PhaseChange::Second:
        waiting_.push_back(id);
        return false;
    }
    return true;
  }

 private:
  static bool Contains(const std::vector<Id>& list, const Id& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
  }
  std::vector<Id> changed_, waiting_;
};

void MoveTo(Pointer& p, Vector2 position) {
  p.delta += position - p.position;
  p.position = position;
}

// The key and pointer rules, over Input's private state (hence deduced types): `changed` tells whether
// the event's key or pointer changed phase this frame already.

PhaseChange ApplyKey(auto& s, const auto& e, bool changed) {
  const auto it = std::find_if(s.keys.begin(), s.keys.end(), [&](const auto& k) { return k.name == e.text; });
  if (e.down) {
    if (it == s.keys.end()) {
      s.keys.push_back({e.text, PointerPhase::Down});
      return PhaseChange::Made;
    }
    // Released this frame: pressed again next frame. A repeated press of a held key (auto-repeat)
    // changes nothing.
    return it->phase == PointerPhase::Up ? PhaseChange::Second : PhaseChange::None;
  }
  if (it == s.keys.end() || it->phase == PointerPhase::Up) return PhaseChange::None;
  if (changed) return PhaseChange::Second;
  it->phase = PointerPhase::Up;
  return PhaseChange::Made;
}

PhaseChange ApplyPointer(auto& s, const auto& e, bool changed) {
  const auto it =
      std::find_if(s.pointers.begin(), s.pointers.end(), [&](const Pointer& p) { return p.id == e.id; });
  const bool live = it != s.pointers.end() && it->phase != PointerPhase::Up;
  switch (e.action) {
    case PointerAction::Down:
      if (it == s.pointers.end()) {
        Pointer p;
        p.id = e.id;
        p.position = e.position;
        p.touch = e.touch;
        s.pointers.push_back(p);
        return PhaseChange::Made;
      }
      if (!live) return PhaseChange::Second;
      MoveTo(*it, e.position);  // pressed again while down: only the position is news
      return PhaseChange::None;
    case PointerAction::Move:
      if (live) {
        MoveTo(*it, e.position);
      } else if (it == s.pointers.end() && e.id == 0) {
        s.mouse_position = e.position;
      }
      return PhaseChange::None;
    case PointerAction::Up:
      if (!live) return PhaseChange::None;
      if (changed) return PhaseChange::Second;
      MoveTo(*it, e.position);
      it->phase = PointerPhase::Up;
      return PhaseChange::Made;
  }
  return PhaseChange::None;
}

}  // namespace

void Input::Update() {
  Data& s = State();
  s.text.clear();

  // Last frame's releases are gone; last frame's presses are now held.
  std::erase_if(s.pointers, [](const Pointer& p) { return p.phase == PointerPhase::Up; });
  for (Pointer& p : s.pointers) {
    if (p.phase == PointerPhase::Down) p.phase = PointerPhase::Held;
    p.delta = {0, 0};
  }
  std::erase_if(s.keys, [](const KeyState& k) { return k.phase == PointerPhase::Up; });
  for (KeyState& k : s.keys)
    k.phase = PointerPhase::Held;

  OnePhaseChangePerFrame<std::string> keys;
  OnePhaseChangePerFrame<int> pointers;
  std::deque<Event> waiting;
  for (Event& e : s.queue) {
    bool admitted = true;
    switch (e.kind) {
      case Event::Kind::Text:
        s.text += e.text;
        break;
      case Event::Kind::Hover:
        s.mouse_position = e.position;
        break;
      case Event::Kind::Key:
        admitted = keys.Admit(e.text, [&](bool changed) { return ApplyKey(s, e, changed); });
        break;
      case Event::Kind::Pointer:
        admitted = pointers.Admit(e.id, [&](bool changed) { return ApplyPointer(s, e, changed); });
        break;
    }
    if (!admitted) waiting.push_back(std::move(e));
  }
  s.queue = std::move(waiting);

  std::sort(s.pointers.begin(), s.pointers.end(),
            [](const Pointer& a, const Pointer& b) { return a.id < b.id; });
  if (const Pointer* p = GetPointer(0)) s.mouse_position = p->position;
}

const Pointer* Input::GetPointer(int id) {
  for (const Pointer& p : State().pointers) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

bool Input::HasPhase(int id, PointerPhase phase) {
  const Pointer* p = GetPointer(id);
  return p && p->phase == phase;
}

bool Input::GetMouseButton(int button) {
  const Pointer* p = button == 0 ? GetPointer(0) : nullptr;
  return p && p->phase != PointerPhase::Up;
}
bool Input::GetMouseButtonDown(int button) {
  return button == 0 && GetPointerDown(0);
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && GetPointerUp(0);
}

int Input::touchCount() {
  int n = 0;
  for (const Pointer& p : State().pointers)
    n += p.touch ? 1 : 0;
  return n;
}

const Input::KeyState* Input::FindKey(std::string_view name) {
  const std::string key = KeyName(name);
  for (const KeyState& k : State().keys) {
    if (k.name == key) return &k;
  }
  return nullptr;
}

bool Input::GetKey(std::string_view name) {
  const KeyState* k = FindKey(name);
  return k && k->phase != PointerPhase::Up;
}
bool Input::GetKeyDown(std::string_view name) {
  const KeyState* k = FindKey(name);
  return k && k->phase == PointerPhase::Down;
}
bool Input::GetKeyUp(std::string_view name) {
  const KeyState* k = FindKey(name);
  return k && k->phase == PointerPhase::Up;
}
bool Input::TakeKeyDown(std::string_view name) {
  const std::string key = KeyName(name);
  for (KeyState& k : State().keys) {
    if (k.name != key || k.phase != PointerPhase::Down) continue;
    k.phase = PointerPhase::Held;
    return true;
  }
  return false;
}

bool Input::anyKeyDown() {
  for (const KeyState& k : State().keys) {
    if (k.phase == PointerPhase::Down) return true;
  }
  return GetPointerDown(0);
}

}  // namespace engine
