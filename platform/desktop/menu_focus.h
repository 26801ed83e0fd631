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
// Only buttons that do something when pressed take the focus, and only those above the topmost
// touch blocker (an open panel keeps the focus inside it). The focus is drawn as a frame around
// its button; it is forgotten when its button leaves the screen.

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
  // Presses the focused button; false when none is focused.
  bool press();
  // The focused button and where it is drawn, or nullptr.
  engine::Button* focused() const;
  engine::UiRect::Box focused_box() const;
  bool driving() const { return driving_; }
  void clear() { focus_.reset(); }

 private:
  std::vector<ButtonTarget> buttons_;
  engine::Handle<engine::Button> focus_;
  bool driving_ = false;
};

}  // namespace desktop
