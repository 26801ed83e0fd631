#pragma once
// SDL events into the engine's input: keys by name (by their place on the keyboard, so WASD is
// WASD on any layout), the mouse as pointer 0, fingers as pointers (SDL finger id + 1), the first
// game controller, and pointer routing to the UI's buttons.
//
// Key names: "a".."z", "0".."9", "left", "right", "up", "down", "space", "escape", "enter",
// "tab", "backspace", "shift", "ctrl", "alt", "f1".."f12"; other keys by SDL's name in lower case.
// Gamepad: left stick x right, y up, from -1 to 1 (dead zone 0.15), triggers 0 to 1, buttons
// "a", "b", "x", "y", "back", "start", "guide", "leftshoulder", "rightshoulder", "leftstick",
// "rightstick", "dpup", "dpdown", "dpleft", "dpright".

#include <SDL2/SDL.h>

#include <string>

#include <glm/vec2.hpp>

#include "platform/desktop/pointer_router.h"

namespace desktop {

std::string key_name(SDL_Scancode code);

class SdlInput {
 public:
  ~SdlInput();
  // Feeds one event. `window_to_pixels` turns window coordinates into drawable pixels, `window`
  // is the window's size in its own coordinates (fingers come as fractions of it).
  // Returns true when the event asked for the escape action (Escape, gamepad Back).
  bool handle(const SDL_Event& e, PointerRouter& router, glm::vec2 window_to_pixels,
              glm::vec2 window);
  // Reads the game controller's sticks, triggers and buttons into the engine's input.
  void poll_gamepad();
  // After the frame: the frame's presses are over, lifted fingers leave.
  void end_frame();
  // Lets go of every key, button and pointer (focus lost).
  void release_all(PointerRouter& router);
  // Rumbles the controller, if there is one. Returns whether there was.
  bool rumble();
  bool has_controller() const { return controller_ != nullptr; }
  void close();

 private:
  void open_first_controller();
  SDL_GameController* controller_ = nullptr;
  SDL_JoystickID controller_id_ = -1;
};

}  // namespace desktop
