#pragma once
// The UI model: rectangles laid out on a 1280x720 reference screen, texts, images with sprites
// and fill amounts, and buttons bound to operations by name.

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/engine/texture.h"

namespace engine {

template <>
struct Codec<glm::vec2> {
  static std::string describe() { return "a pair [x, y]"; }
  static void from_json(const nlohmann::json& j, glm::vec2& out, LoadContext&);
  static Value to_value(glm::vec2 v) { return Value::vector3({v.x, v.y, 0.0f}); }
  static std::string from_value(const Value& v, glm::vec2& out);
};

template <>
struct Codec<glm::vec4> {
  static std::string describe() { return "a colour [r, g, b, a]"; }
  static void from_json(const nlohmann::json& j, glm::vec4& out, LoadContext&);
  static Value to_value(glm::vec4 v) {
    return Value::of_list({Value::real(v.r), Value::real(v.g), Value::real(v.b), Value::real(v.a)});
  }
  static std::string from_value(const Value& v, glm::vec4& out);
};

// Where a UI element sits: a point of the parent's rectangle (anchor, 0..1 from the top left),
// an offset from it in reference pixels, a size, and the element's own pivot.
//
// One layout for drawing and for pointers, at every shape of screen: reference pixels are scaled
// so that the whole 1280 x 720 reference fits (by the height on wide screens, by the width on
// screens narrower than 16:9), and the game's UI lives in the area above a strip kept free at the
// bottom for the standard banner (`reserved_bottom`), with the scale that fits the reference into
// that area. Elements on the screen layer (the ads' own: the banner in its strip, full-screen ads)
// are laid out on the whole screen instead.
class UiRect : public Component {
  ENGINE_COMPONENT(UiRect)
 public:
  static constexpr float reference_width = 1280.0f;
  static constexpr float reference_height = 720.0f;
  // Height of the strip kept free at the bottom of the screen, in reference pixels of the whole
  // screen (0: none). Set once at start-up by whoever draws there.
  static inline float reserved_bottom = 0.0f;
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 offset{0.0f, 0.0f};
  glm::vec2 size{100.0f, 40.0f};
  bool stretch = false;  // fill the parent's rectangle instead
  bool screen_layer = false;  // laid out on the whole screen, over the reserved strip too

  struct Box {
    glm::vec2 min, max;  // pixels of a screen `screen` large, from the top left
    bool contains(glm::vec2 p) const {
      return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y;
    }
  };
  // The element's rectangle on a screen of that size (UI scaled to the screen's height).
  Box box(glm::vec2 screen) const;
  static Box screen_box(const Object& o, glm::vec2 screen);

  // Pixels per reference pixel for the element `o` (texts, corners of nine-piece pictures).
  static float scale_of(const Object& o, glm::vec2 screen);
  // The area the game's UI lives in, the reserved strip, and their scales.
  static Box game_area(glm::vec2 screen);
  static Box reserved_strip(glm::vec2 screen);
  static float screen_scale(glm::vec2 screen);
  static float game_scale(glm::vec2 screen);
  // `o` or one of its parents is on the screen layer.
  static bool on_screen_layer(const Object& o);
};

class Text : public Component {
  ENGINE_COMPONENT(Text)
 public:
  std::string text;
  int font_size = 28;
  glm::vec4 color{1.0f};
  std::string alignment = "center";  // left, center, right
};

class Image : public Component {
  ENGINE_COMPONENT(Image)
 public:
  std::string sprite;  // file under assets/textures, or empty for a plain colour
  glm::vec4 color{1.0f};
  std::string fill_method = "none";  // none, horizontal, vertical, radial

  float fill_amount() const { return fill_amount_; }
  // Held between 0 and 1, as a 32-bit float.
  void set_fill_amount(float amount);

  // A sprite made at run time (a fetched picture): drawn instead of `sprite` while set.
  const std::shared_ptr<const Sprite>& picture() const { return picture_; }
  void set_picture(std::shared_ptr<const Sprite> picture) { picture_ = std::move(picture); }
  // "WIDTHxHEIGHT" of the run-time sprite's rectangle, or empty: what scenarios can check.
  std::string picture_size() const;

 private:
  float fill_amount_ = 1.0f;
  std::shared_ptr<const Sprite> picture_;
};

struct ButtonBinding {
  Handle<Component> target;
  std::string operation;
  Value argument;
};

template <>
struct Codec<ButtonBinding> {
  static std::string describe() { return "a binding {\"target\": \"/path:Type\", \"op\": \"Name\", \"arg\": value}"; }
  static void from_json(const nlohmann::json& j, ButtonBinding& out, LoadContext& ctx);
  static Value to_value(const ButtonBinding& b);
  static std::string from_value(const Value& v, ButtonBinding& out);
};

class Button : public Component {
  ENGINE_COMPONENT(Button)
 public:
  std::vector<ButtonBinding> on_click;
  bool interactable = true;
  bool focusable = true;  // the keyboard's focus may land on it (a pointer can press it anyway)
  glm::vec4 pressed_color{0.8f, 0.8f, 0.8f, 1.0f};

  // Runs the bound operations in order (a click). Does nothing when not interactable.
  void press();
  // Held down now (touch, mouse): the on-screen pedals and steering read this.
  bool held() const { return held_; }
  void set_held(bool held) {
    if (held != held_ && observer) observer(*this, held ? Event::held : Event::let_go);
    held_ = held;
  }

  // Told of every press and change of hold (a recording of the player's input listens).
  enum class Event { pressed, held, let_go };
  static inline void (*observer)(Button&, Event) = nullptr;

 private:
  bool held_ = false;
};

// A control that hands its value on: the named operation of the target, which takes one number.
struct ValueBinding {
  Handle<Component> target;
  std::string operation;
};

template <>
struct Codec<ValueBinding> {
  static std::string describe() {
    return "a binding {\"target\": \"/path:Type\", \"op\": \"Name\"}";
  }
  static void from_json(const nlohmann::json& j, ValueBinding& out, LoadContext& ctx);
  static Value to_value(const ValueBinding& b);
  static std::string from_value(const Value& v, ValueBinding& out);
};

// A horizontal slider the player drags: its value runs from min_value (left end of its rectangle)
// to max_value (right end). It shows the value through the fill amount of `fill` and by moving
// `knob` (its UiRect anchor) along the rectangle; each change of value calls the bound operations
// with the new value.
class Slider : public Component {
  ENGINE_COMPONENT(Slider)
 public:
  float min_value = 0.0f;
  float max_value = 1.0f;
  Handle<Image> fill;
  ObjectRef knob;
  std::vector<ValueBinding> on_value_changed;
  bool interactable = true;

  float value() const { return value_; }
  // Held between min_value and max_value; calls the bindings when the value changed.
  void set_value(float v);
  // Same without calling the bindings (the scene's start value, a panel showing a stored value).
  void set_value_without_notify(float v);
  // The pointer at `fraction` of the rectangle's width (0 left end, 1 right end).
  void drag_to(float fraction);
  // Held by a pointer now.
  bool held() const { return held_; }
  void set_held(bool held) { held_ = held; }

  void on_enable() override { show(); }

 private:
  float clamp(float v) const;
  void show();
  float value_ = 0.0f;
  bool held_ = false;
};

}  // namespace engine
