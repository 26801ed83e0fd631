#pragma once
// A left mouse button going down or up at a point of the window's picture, as SDL reports it.

#include <SDL2/SDL.h>

#include <glm/vec2.hpp>

#include "platform/desktop/app.h"

namespace testing_mouse {

inline void push_button(desktop::App& app, bool down, glm::vec2 picture_point) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(app.window());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  glm::vec2 w = picture_point / app.window_to_pixels();
  e.button.x = static_cast<int>(w.x);
  e.button.y = static_cast<int>(w.y);
  SDL_PushEvent(&e);
}

}  // namespace testing_mouse
