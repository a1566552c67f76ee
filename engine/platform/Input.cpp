#include "engine/platform/Input.h"

#include <algorithm>
#include <cctype>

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

  // One phase change per pointer (and key) per frame. The first event that would change it a second time
  // waits for the next frame, and so does everything queued after it for the same pointer, so the order
  // of that pointer's events is kept.
  std::vector<int> changed_pointers, blocked_pointers;
  std::vector<std::string> changed_keys, blocked_keys;
  std::deque<Event> deferred;
  auto contains = [](const auto& list, const auto& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
  };

  for (Event& e : s.queue) {
    switch (e.kind) {
      case Event::Kind::Text:
        s.text += e.text;
        break;
      case Event::Kind::Hover:
        s.mouse_position = e.position;
        break;
      case Event::Kind::Key: {
        if (contains(blocked_keys, e.text)) {
          deferred.push_back(std::move(e));
          break;
        }
        auto it =
            std::find_if(s.keys.begin(), s.keys.end(), [&](const KeyState& k) { return k.name == e.text; });
        const bool changed = contains(changed_keys, e.text);
        if (e.down) {
          if (it == s.keys.end()) {
            s.keys.push_back({e.text, PointerPhase::Down});
            changed_keys.push_back(e.text);
          } else if (it->phase == PointerPhase::Up) {
            blocked_keys.push_back(e.text);
            deferred.push_back(std::move(e));
          }
          // A repeated press of a held key (auto-repeat) changes nothing.
        } else if (it != s.keys.end() && it->phase != PointerPhase::Up) {
          if (changed) {
            blocked_keys.push_back(e.text);
            deferred.push_back(std::move(e));
          } else {
            it->phase = PointerPhase::Up;
            changed_keys.push_back(e.text);
          }
        }
        break;
      }
      case Event::Kind::Pointer: {
        if (contains(blocked_pointers, e.id)) {
          deferred.push_back(std::move(e));
          break;
        }
        auto it = std::find_if(s.pointers.begin(), s.pointers.end(),
                               [&](const Pointer& p) { return p.id == e.id; });
        const bool changed = contains(changed_pointers, e.id);
        auto defer = [&] {
          blocked_pointers.push_back(e.id);
          deferred.push_back(std::move(e));
        };
        switch (e.action) {
          case PointerAction::Down:
            if (it == s.pointers.end()) {
              Pointer p;
              p.id = e.id;
              p.position = e.position;
              p.touch = e.touch;
              s.pointers.push_back(p);
              changed_pointers.push_back(e.id);
            } else if (it->phase == PointerPhase::Up) {
              defer();
            } else {
              // Pressed again while down: only the position is news.
              it->delta += e.position - it->position;
              it->position = e.position;
            }
            break;
          case PointerAction::Move:
            if (it != s.pointers.end() && it->phase != PointerPhase::Up) {
              it->delta += e.position - it->position;
              it->position = e.position;
            } else if (it == s.pointers.end() && e.id == 0) {
              s.mouse_position = e.position;
            }
            break;
          case PointerAction::Up:
            if (it == s.pointers.end() || it->phase == PointerPhase::Up) break;
            if (changed) {
              defer();
            } else {
              it->delta += e.position - it->position;
              it->position = e.position;
              it->phase = PointerPhase::Up;
              changed_pointers.push_back(e.id);
            }
            break;
        }
        break;
      }
    }
  }
  s.queue = std::move(deferred);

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
