#pragma once
// The immediate-mode overlay: components draw labels and boxes on it in their overlay step.
// The desktop renderer draws them over the UI; headless runs keep the last frame's items.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/input.h"

namespace engine {

class Overlay {
 public:
  struct Item {
    enum class Kind { label, box, image } kind;
    glm::vec2 position;  // pixels from the top left
    glm::vec2 size;
    std::string text;  // a label's text, an image's texture (assets/textures)
    glm::vec4 color;
    int font_size;
  };
  virtual ~Overlay() = default;
  virtual void label(glm::vec2 position, glm::vec2 size, const std::string& text,
                     glm::vec4 color = {1, 1, 1, 1}, int font_size = 18) {
    items_.push_back({Item::Kind::label, position, size, text, color, font_size});
  }
  virtual void box(glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    items_.push_back({Item::Kind::box, position, size, {}, color, 0});
  }
  virtual void image(glm::vec2 position, glm::vec2 size, const std::string& texture,
                     glm::vec4 color = {1, 1, 1, 1}) {
    items_.push_back({Item::Kind::image, position, size, texture, color, 0});
  }
  // A press-and-hold button showing `texture`: true while a pointer is down on it.
  bool repeat_button(glm::vec2 position, glm::vec2 size, const std::string& texture) {
    image(position, size, texture);
    for (const Pointer& p : input().pointers)
      if (p.down && p.position.x >= position.x && p.position.y >= position.y &&
          p.position.x < position.x + size.x && p.position.y < position.y + size.y)
        return true;
    return false;
  }
  const std::vector<Item>& items() const { return items_; }
  void clear() { items_.clear(); }

 private:
  std::vector<Item> items_;
};

}  // namespace engine
