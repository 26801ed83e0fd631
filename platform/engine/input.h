#pragma once
// Raw input as the platform reports it: keys held, the gamepad, pointers (mouse and touches).
// A backend writes it each frame before the frame runs; components read it.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct Pointer {
  int64_t id = 0;         // mouse: 0; touches: the platform's finger id
  glm::vec2 position{0};  // pixels from the top left
  bool down = false;
};

class Input {
 public:
  // Keys by name: "left", "right", "up", "down", "a", "d", "w", "s", "space", "escape", ...
  bool key(const std::string& name) const { return keys_.count(name) != 0; }
  bool key_pressed(const std::string& name) const { return pressed_.count(name) != 0; }
  void set_key(const std::string& name, bool down) {
    if (down) {
      if (keys_.insert(name).second) pressed_.insert(name);
    } else {
      keys_.erase(name);
    }
  }

  // Gamepad: sticks and triggers from -1 to 1 (triggers 0 to 1), buttons by name ("a", "b",
  // "x", "y", "start", "back").
  bool gamepad_connected = false;
  glm::vec2 left_stick{0.0f};
  float left_trigger = 0.0f, right_trigger = 0.0f;
  std::set<std::string> gamepad_buttons;

  // The phone's tilt as a steering wheel, -1 (full left) to 1, where the device reports its
  // orientation (a browser on a phone); tilt_available stays false elsewhere.
  bool tilt_available = false;
  float tilt = 0.0f;

  std::vector<Pointer> pointers;
  glm::vec2 screen_size{1280.0f, 720.0f};
  // The mouse wheel this frame: notches turned (positive: away from the player, to see what is
  // above) and where the mouse was (pixels from the top left).
  float wheel = 0.0f;
  glm::vec2 wheel_at{0.0f};

  // Called by the backend once the frame has seen this frame's presses.
  void end_frame() {
    pressed_.clear();
    wheel = 0.0f;
  }
  void clear() {
    keys_.clear();
    pressed_.clear();
    gamepad_buttons.clear();
    pointers.clear();
    gamepad_connected = false;
    left_stick = {0, 0};
    left_trigger = right_trigger = 0.0f;
    wheel = 0.0f;
  }

 private:
  std::set<std::string> keys_;
  std::set<std::string> pressed_;
};

Input& input();

}  // namespace engine
