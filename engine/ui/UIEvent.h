// UIEvent: the listener list behind a control's notifications (a button's click, a slider's change).
//
//   button.onClick.AddListener([] { Debug::Log("pressed"); });
//   slider.onValueChanged.AddListener([](float v) { label.text = std::to_string(v); });
//   int id = toggle.onValueChanged.AddListener(handler);  toggle.onValueChanged.RemoveListener(id);
//
// Listeners run in the order they were added. Invoke works on a copy of the list, so a listener may add
// or remove listeners (itself included): the change applies from the next Invoke. A listener that throws
// is reported in the engine log and the others still run, as one faulty handler must not silence a
// control. Listeners are std::function, so they are not compared; RemoveListener takes the id AddListener
// returned. There is no serialized (authored) listener: content wires behaviour in code.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
void ReportListenerFailure(const char* what);
}  // namespace detail

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener (never 0). An empty function is ignored (returns 0).
  int AddListener(Listener listener) {
    if (!listener) return 0;
    listeners_.push_back({++next_id_, std::move(listener)});
    return next_id_;
  }
  bool RemoveListener(int id) {
    return std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }) > 0;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) const {
    const std::vector<Entry> copy = listeners_;
    for (const Entry& e : copy) {
      try {
        e.call(args...);
      } catch (const std::exception& ex) {
        detail::ReportListenerFailure(ex.what());
      } catch (...) {
        detail::ReportListenerFailure("unknown exception");
      }
    }
  }

 private:
  struct Entry {
    int id;
    Listener call;
  };
  std::vector<Entry> listeners_;
  int next_id_ = 0;
};

}  // namespace engine
