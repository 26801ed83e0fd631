/*
 * Translates SDL events and game controller state into the engine's global input, and passes
 * pointer presses, moves and releases on to the UI's router. Keys, mouse and fingers arrive
 * through handle() as events, while sticks, triggers and gamepad buttons are read afresh by
 * poll_gamepad(). end_frame() has to follow the frame's use of the input, since it drops lifted
 * fingers. One controller is held at a time, and another is looked for when it goes.
 */
#include "platform/desktop/sdl_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/engine/input.h"

namespace desktop {

// Letters, 1 to 9 and F1 to F12 are consecutive scancodes, so the name comes from the offset:
// SDL_SCANCODE_A + 3 gives "d". 0 follows 9 in SDL's order and needs its own case. Left and right
// modifiers share one name.
std::string key_name(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
    return std::string(1, static_cast<char>('a' + (code - SDL_SCANCODE_A)));
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
    return std::string(1, static_cast<char>('1' + (code - SDL_SCANCODE_1)));
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
    return "f" + std::to_string(1 + (code - SDL_SCANCODE_F1));
  switch (code) {
    case SDL_SCANCODE_0: return "0";
    case SDL_SCANCODE_LEFT: return "left";
    case SDL_SCANCODE_RIGHT: return "right";
    case SDL_SCANCODE_UP: return "up";
    case SDL_SCANCODE_DOWN: return "down";
    case SDL_SCANCODE_SPACE: return "space";
    case SDL_SCANCODE_ESCAPE: return "escape";
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return "enter";
    case SDL_SCANCODE_TAB: return "tab";
    case SDL_SCANCODE_BACKSPACE: return "backspace";
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return "shift";
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return "ctrl";
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return "alt";
    default: break;
  }
  std::string n = SDL_GetScancodeName(code);
  // The cast to unsigned char matters: tolower() is undefined for negative values, which bytes of
  // a non-ASCII name can be where char is signed.
  for (char& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return n;
}

SdlInput::~SdlInput() { close(); }

// Clearing the pointer lets this be called again, as the destructor does after an explicit close,
// and lets open_first_controller() look for another device.
void SdlInput::close() {
  if (controller_) SDL_GameControllerClose(controller_);
  controller_ = nullptr;
  controller_id_ = -1;
}

void SdlInput::open_first_controller() {
  if (controller_) return;
  for (int k = 0; k < SDL_NumJoysticks(); ++k) {
    if (!SDL_IsGameController(k)) continue;
    controller_ = SDL_GameControllerOpen(k);
    if (controller_) {
      // Devices are opened by index, but removal events carry the instance id, so that id is what
      // has to be remembered.
      controller_id_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
      return;
    }
  }
}

bool SdlInput::handle(const SDL_Event& e, PointerRouter& router, glm::vec2 scale, glm::vec2 window) {
  engine::Input& in = engine::input();
  // Updates the pointer with this id or adds it when it is new, so an id has one entry at most.
  auto set_pointer = [&](int64_t id, glm::vec2 p, bool down) {
    for (auto& ptr : in.pointers) {
      if (ptr.id == id) {
        ptr.position = p;
        ptr.down = down;
        return;
      }
    }
    in.pointers.push_back({id, p, down});
  };
  switch (e.type) {
    case SDL_KEYDOWN:
      // Auto-repeat is dropped, so a held key counts as one press. Escape and the AC_BACK key are
      // recorded as keys and also reported to the caller as the escape action.
      if (e.key.repeat) return false;
      in.set_key(key_name(e.key.keysym.scancode), true);
      return e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK;
    case SDL_KEYUP:
      in.set_key(key_name(e.key.keysym.scancode), false);
      return false;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;  // the finger events carry it
      glm::vec2 p = glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * scale;
      set_pointer(0, p, (e.motion.state & SDL_BUTTON_LMASK) != 0);
      router.pointer_move(0, p);
      return false;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also sends touches as mouse events; taking those too would press twice, once as
      // pointer 0 and once as the finger.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      glm::vec2 p = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * scale;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      set_pointer(0, p, down);
      if (down) {
        router.pointer_down(0, p);
      } else {
        router.pointer_up(0, p);
      }
      return false;
    }
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      float notches = static_cast<float>(e.wheel.y);
      // With flipped scrolling SDL reports the opposite sign, so it is turned back and wheel
      // direction means the same on each system.
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      in.wheel += notches;
      int mx = 0, my = 0;
      SDL_GetMouseState(&mx, &my);
      in.wheel_at = glm::vec2(static_cast<float>(mx), static_cast<float>(my)) * scale;
      return false;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Pointer 0 is the mouse, so SDL's finger 0 becomes pointer 1.
      int64_t id = static_cast<int64_t>(e.tfinger.fingerId) + 1;
      // Fingers come as fractions of the window: x = 0.5 in a window 800 wide with scale 2 is
      // pixel 800.
      glm::vec2 p = glm::vec2(e.tfinger.x * window.x, e.tfinger.y * window.y) * scale;
      bool down = e.type != SDL_FINGERUP;
      set_pointer(id, p, down);
      if (e.type == SDL_FINGERDOWN) router.pointer_down(id, p);
      if (e.type == SDL_FINGERMOTION) router.pointer_move(id, p);
      if (e.type == SDL_FINGERUP) router.pointer_up(id, p);
      return false;
    }
    case SDL_CONTROLLERDEVICEADDED:
      open_first_controller();
      return false;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Another pad's removal leaves the open one alone. close() has to come first, because
      // open_first_controller() does nothing while a controller is held.
      if (controller_ && e.cdevice.which == controller_id_) {
        close();
        open_first_controller();
      }
      return false;
    case SDL_CONTROLLERBUTTONDOWN:
      return e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK;
    default:
      return false;
  }
}

void SdlInput::poll_gamepad() {
  engine::Input& in = engine::input();
  // Tried at each poll without a controller, so one that was missed or failed to open is still
  // picked up later.
  if (!controller_) open_first_controller();
  in.gamepad_connected = controller_ != nullptr;
  in.gamepad_buttons.clear();
  if (!controller_) {
    // Sticks and triggers go back to rest, or the last values read before an unplugging would keep
    // acting.
    in.left_stick = {0, 0};
    in.left_trigger = in.right_trigger = 0.0f;
    return;
  }
  auto axis = [&](SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(controller_, a)) / 32767.0f;
  };
  // SDL's stick y grows downwards and the engine's upwards, hence the minus.
  glm::vec2 stick{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
  for (int k = 0; k < 2; ++k) {
    float v = std::clamp(stick[k], -1.0f, 1.0f);
    float mag = std::abs(v);
    // Past the dead zone the range is stretched to start at 0 and still reach 1: 0.575 becomes
    // (0.575 - 0.15) / 0.85 = 0.5. Each axis is treated by itself, and the raw minimum of -32768
    // is clamped to -1 first.
    stick[k] = mag < 0.15f ? 0.0f : std::copysign((mag - 0.15f) / 0.85f, v);
  }
  in.left_stick = stick;
  in.left_trigger = std::clamp(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.0f, 1.0f);
  in.right_trigger = std::clamp(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.0f, 1.0f);
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
    auto button = static_cast<SDL_GameControllerButton>(b);
    if (SDL_GameControllerGetButton(controller_, button)) {
      const char* name = SDL_GameControllerGetStringForButton(button);
      if (name) in.gamepad_buttons.insert(name);
    }
  }
}

void SdlInput::end_frame() {
  engine::Input& in = engine::input();
  in.end_frame();
  // A lifted finger stays in the list with `down` false until here, so the frame can see its
  // release. The mouse keeps its entry, as it still has a position when no button is down.
  in.pointers.erase(std::remove_if(in.pointers.begin(), in.pointers.end(),
                                   [](const engine::Pointer& p) { return p.id != 0 && !p.down; }),
                    in.pointers.end());
}

void SdlInput::release_all(PointerRouter& router) {
  engine::Input& in = engine::input();
  // These two describe the device and the screen, not anything held down, so they are carried over
  // the clear().
  bool connected = in.gamepad_connected;
  glm::vec2 size = in.screen_size;
  in.clear();
  in.gamepad_connected = connected;
  in.screen_size = size;
  router.cancel_all();
}

bool SdlInput::rumble() {
  if (!controller_) return false;
  // Both motors run at about three quarters of full strength (0xC000 of 0xFFFF) for 300 ms. The
  // result says whether a controller is open, not whether it has motors.
  SDL_GameControllerRumble(controller_, 0xC000, 0xC000, 300);
  return true;
}

}  // namespace desktop
