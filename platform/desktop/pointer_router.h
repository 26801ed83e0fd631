#pragma once
// Pointers (mouse and fingers) on the UI's buttons. A pointer that goes down on a button captures
// it: the topmost active, enabled, interactable button under the pointer as drawn last (buttons
// are drawn in scene order, so the last one drawn is on top). The button is held while that
// pointer is down and inside it; releasing the pointer inside runs the button's press (its
// bindings). Each finger holds its own button, so pedals and steering can be held together.
// A pointer that goes down on a slider drags it: the slider's value follows the pointer across
// the slider's width (also beyond its ends) until the pointer is lifted.

#include <cstdint>
#include <map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/desktop/ui_renderer.h"

namespace desktop {

class PointerRouter {
 public:
  // The buttons of the frame just drawn, in drawing order.
  void set_targets(std::vector<ButtonTarget> targets);
  const std::vector<ButtonTarget>& targets() const { return targets_; }

  void pointer_down(int64_t id, glm::vec2 position);
  void pointer_move(int64_t id, glm::vec2 position);
  void pointer_up(int64_t id, glm::vec2 position);
  // Lets go of everything without pressing (focus lost, scene change).
  void cancel_all();

  // The topmost clickable button at `position`, or nullptr.
  engine::Button* button_at(glm::vec2 position) const;

 private:
  struct Capture {
    engine::Handle<engine::Button> button;
    glm::vec2 position;
    engine::Handle<engine::Slider> slider;
    engine::UiRect::Box slider_box{};
  };
  bool usable(const engine::Button* b) const;
  bool usable(const engine::Slider* s) const;
  // The topmost usable target at `position` (button or slider), or nullptr.
  const ButtonTarget* target_at(glm::vec2 position) const;
  void drag(Capture& c);
  const ButtonTarget* target_of(const engine::Button* b) const;
  // Sets held() on every button from the captures, and lets go of the ones that went away.
  void update_held();

  std::vector<ButtonTarget> targets_;
  std::map<int64_t, Capture> captures_;
  std::vector<engine::Handle<engine::Button>> held_;
};

// Presses the button of the topmost active object tagged "EscapeButton" (Escape key, gamepad
// Back). Returns whether there was one.
bool press_escape_button();

}  // namespace desktop
