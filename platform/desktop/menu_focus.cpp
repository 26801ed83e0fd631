#include "platform/desktop/menu_focus.h"

#include <cmath>
#include <limits>

namespace desktop {

namespace {
glm::vec2 centre(const engine::UiRect::Box& b) { return (b.min + b.max) * 0.5f; }
float area(const engine::UiRect::Box& b) { return (b.max.x - b.min.x) * (b.max.y - b.min.y); }
}  // namespace

void MenuFocus::set_targets(const std::vector<ButtonTarget>& targets, glm::vec2 screen) {
  buttons_.clear();
  driving_ = false;
  // Controls that take the focus, with their place in drawing order.
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < targets.size(); ++k) {
    const ButtonTarget& t = targets[k];
    if (engine::Slider* sl = t.slider.get()) {
      if (sl->interactable && sl->active_and_enabled()) {
        buttons_.push_back(t);
        order.push_back(k);
      }
      continue;
    }
    engine::Button* b = t.button.get();
    if (!b) continue;
    if (b->on_click.empty()) {
      // A blocker over (nearly) the whole screen: an open panel; what was drawn before it is
      // out of reach. A small button without bindings is a pedal or the steering.
      if (area(t.box) >= 0.8f * screen.x * screen.y) {
        buttons_.clear();
        order.clear();
        driving_ = false;
      } else {
        driving_ = true;
      }
      continue;
    }
    if (b->interactable && b->enabled() && b->focusable) {
      buttons_.push_back(t);
      order.push_back(k);
    }
  }
  // A control covered at its centre by one drawn after it is not on top: a pointer there would
  // reach the other, so the keyboard does not reach it either.
  std::vector<ButtonTarget> on_top;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    const glm::vec2 c = centre(buttons_[i].box);
    bool covered = false;
    for (std::size_t j = order[i] + 1; j < targets.size() && !covered; ++j)
      covered = (targets[j].button || targets[j].slider) && targets[j].box.contains(c);
    if (!covered) on_top.push_back(buttons_[i]);
  }
  buttons_ = std::move(on_top);
  if (index_of_focus() < 0) clear();
}

int MenuFocus::index_of_focus() const {
  engine::Button* f = focus_.get();
  engine::Slider* s = focus_slider_.get();
  if (!f && !s) return -1;
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    const ButtonTarget& t = buttons_[k];
    if ((f && t.button.get() == f) || (s && t.slider.get() == s)) return static_cast<int>(k);
  }
  return -1;
}

void MenuFocus::focus_on(const ButtonTarget& t) {
  focus_ = t.button;
  focus_slider_ = t.slider;
}

engine::Button* MenuFocus::focused() const {
  return index_of_focus() >= 0 ? focus_.get() : nullptr;
}

engine::Slider* MenuFocus::focused_slider() const {
  return index_of_focus() >= 0 ? focus_slider_.get() : nullptr;
}

engine::UiRect::Box MenuFocus::focused_box() const {
  int at = index_of_focus();
  return at >= 0 ? buttons_[static_cast<std::size_t>(at)].box : engine::UiRect::Box{};
}

bool MenuFocus::move(Move m) {
  const bool arrow = m != Move::next && m != Move::previous;
  if (arrow && driving_) return false;
  if (buttons_.empty()) return false;
  int at = index_of_focus();
  if (engine::Slider* s = at >= 0 ? focus_slider_.get() : nullptr;
      s && (m == Move::left || m == Move::right)) {
    // The arrows move a focused slider.
    const float step = (s->max_value - s->min_value) * slider_step;
    s->set_value(s->value() + (m == Move::right ? step : -step));
    return true;
  }
  const int n = static_cast<int>(buttons_.size());
  if (at < 0) {
    // Nothing focused yet: the first control (the last, going backwards).
    focus_on(buttons_[static_cast<std::size_t>(m == Move::previous ? n - 1 : 0)]);
    return true;
  }
  if (!arrow) {
    focus_on(buttons_[static_cast<std::size_t>(((m == Move::next ? at + 1 : at - 1) + n) % n)]);
    return true;
  }
  // The nearest control whose centre lies that way, sideways distance counting double.
  const glm::vec2 from = centre(buttons_[static_cast<std::size_t>(at)].box);
  const glm::vec2 dir = m == Move::left ? glm::vec2(-1, 0)
                        : m == Move::right ? glm::vec2(1, 0)
                        : m == Move::up    ? glm::vec2(0, -1)
                                           : glm::vec2(0, 1);
  float best = std::numeric_limits<float>::max();
  int pick = -1;
  for (int k = 0; k < n; ++k) {
    if (k == at) continue;
    const glm::vec2 d = centre(buttons_[static_cast<std::size_t>(k)].box) - from;
    const float ahead = d.x * dir.x + d.y * dir.y;
    if (ahead <= 1.0f) continue;
    const float side = std::abs(d.x * dir.y - d.y * dir.x);
    const float cost = ahead + 2.0f * side;
    if (cost < best) {
      best = cost;
      pick = k;
    }
  }
  if (pick < 0) return false;
  focus_on(buttons_[static_cast<std::size_t>(pick)]);
  return true;
}

bool MenuFocus::press() {
  engine::Button* f = focused();
  if (!f) return false;
  f->press();
  return true;
}

}  // namespace desktop
