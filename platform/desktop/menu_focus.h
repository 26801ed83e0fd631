#pragma once
// Menus by keyboard and gamepad: a focus that moves between the buttons on screen and presses
// the one it is on.
//
//   Tab / Shift+Tab    next / previous button, in drawing order
//   arrows, D-pad      the nearest button that way (while no driving pedals are on screen:
//                      then the arrows drive, and only Tab moves the focus)
//   Enter, gamepad A   press the focused button
//   (Escape and the gamepad's B or Back press the "EscapeButton", as before: see App)
//
// Only buttons that do something when pressed take the focus, and sliders (the arrows left and
// right then move the slider), and only those that are on top where they are drawn: above the
// topmost touch blocker (an open panel keeps the focus inside it) and not covered by a control
// drawn after them. Buttons that say they take no focus (an ad's own click areas) never do. The
// focus is drawn as a frame around its control; it is forgotten when its control leaves the
// screen.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/desktop/ui_renderer.h"
#include "platform/engine/ref.h"
#include "platform/engine/ui.h"

namespace desktop {

class MenuFocus {
 public:
  enum class Move { next, previous, left, right, up, down };

  // The buttons drawn this frame, in drawing order (the pointer router's targets), and the
  // screen size.
  void set_targets(const std::vector<ButtonTarget>& targets, glm::vec2 screen);
  // Moves the focus; false when there is nothing to move to, or when an arrow belongs to the
  // driving controls on screen.
  bool move(Move m);
  // Presses the focused button; false when none is focused (or a slider is).
  bool press();
  // The focused button and where it is drawn, or nullptr.
  engine::Button* focused() const;
  // The focused slider, or nullptr.
  engine::Slider* focused_slider() const;
  bool has_focus() const { return focused() || focused_slider(); }
  engine::UiRect::Box focused_box() const;
  bool driving() const { return driving_; }
  void clear() {
    focus_.reset();
    focus_slider_.reset();
  }
  // Share of its range a slider moves by one arrow press.
  static constexpr float slider_step = 0.1f;

 private:
  int index_of_focus() const;
  void focus_on(const ButtonTarget& t);
  std::vector<ButtonTarget> buttons_;
  engine::Handle<engine::Button> focus_;
  engine::Handle<engine::Slider> focus_slider_;
  bool driving_ = false;
};

}  // namespace desktop
