// Hooks: what the driver reaches outside the scene and the type registry — input injection, the renderer
// and camera, vibration. The program wires them to the engine where it starts the driver (app/App.cpp);
// the driver's tests wire recorders instead, so they can check what a command injects without a window.
// A hook left empty makes its commands answer ok:false with the reason, never a silent success.
//
//   hooks.inject_pointer = [](int id, PointerAction a, float x, float y) { /* Input::InjectPointer */ };
//   hooks.screen_size = [] { return std::optional<glm::ivec2>(glm::ivec2(540, 960)); };
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Math.h"

namespace engine {
class GameObject;
}

namespace tiptoe::automation {

enum class PointerAction { Down, Move, Up };

struct Hooks {
  // Input, called at step 2 of the frame for every event queued before it, in order. Coordinates are
  // pixels with the origin bottom-left.
  std::function<void(int pointer, PointerAction action, float x, float y)> inject_pointer;
  std::function<void(const std::string& key, bool down)> inject_key;
  std::function<void(const std::string& utf8)> inject_text;

  // The renderer: the screen in pixels; a UI element's rectangle centre or a 3D object's projection by
  // the main camera (none when the object cannot be placed on the screen); a PNG of the next rendered
  // frame (throws std::runtime_error with the reason when it cannot be taken).
  std::function<std::optional<glm::ivec2>()> screen_size;
  std::function<std::optional<engine::Vector2>(engine::GameObject& object)> screen_position;
  std::function<void(const std::string& path)> screenshot;

  // Device vibrations started since launch; none wired reads 0 (nothing can vibrate).
  std::function<int()> vibrations;
};

}  // namespace tiptoe::automation
