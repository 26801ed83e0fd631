/*
 * Keeps keyboard and gamepad focus on one of the buttons drawn this frame. set_targets() rebuilds
 * the list of candidates and drops a focus that is no longer among them; move() and press() work
 * from that list, so it has to be refreshed first. The focus is a handle looked up again in the
 * list, not an index, so it survives a rebuild that reorders the buttons.
 */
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
  for (const ButtonTarget& t : targets) {
    engine::Button* b = t.button.get();
    if (!b) continue;
    if (b->on_click.empty()) {
      // A blocker over (nearly) the whole screen: an open panel; what was drawn before it is
      // out of reach. A small button without bindings is a pedal or the steering.
      if (area(t.box) >= 0.8f * screen.x * screen.y) {
        // Driving is reset as well, so pedals under the panel stop claiming the arrows. On an 800
        // x 600 screen a blocker counts as a panel from 384000 square units.
        buttons_.clear();
        driving_ = false;
      } else {
        driving_ = true;
      }
      continue;
    }
    if (b->interactable && b->enabled()) buttons_.push_back(t);
  }
  if (focus_ && !focused()) focus_.reset();
}

engine::Button* MenuFocus::focused() const {
  engine::Button* f = focus_.get();
  if (!f) return nullptr;
  for (const ButtonTarget& t : buttons_)
    if (t.button.get() == f) return f;
  return nullptr;
}

engine::UiRect::Box MenuFocus::focused_box() const {
  engine::Button* f = focused();
  for (const ButtonTarget& t : buttons_)
    if (f && t.button.get() == f) return t.box;
  return {};
}

bool MenuFocus::move(Move m) {
  const bool arrow = m != Move::next && m != Move::previous;
  if (arrow && driving_) return false;
  if (buttons_.empty()) return false;
  engine::Button* f = focused();
  int at = -1;
  for (std::size_t k = 0; k < buttons_.size(); ++k)
    if (buttons_[k].button.get() == f) at = static_cast<int>(k);
  const int n = static_cast<int>(buttons_.size());
  if (at < 0) {
    // Nothing focused yet: the first button (the last, going backwards).
    focus_ = buttons_[m == Move::previous ? n - 1 : 0].button;
    return true;
  }
  if (!arrow) {
    // Adding n keeps the step back from index 0 out of the negatives: with n = 4, (0 - 1 + 4) % 4
    // = 3.
    focus_ = buttons_[((m == Move::next ? at + 1 : at - 1) + n) % n].button;
    return true;
  }
  // The nearest button whose centre lies that way, sideways distance counting double.
  const glm::vec2 from = centre(buttons_[static_cast<std::size_t>(at)].box);
  // Screen y grows downwards, so up is -1.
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
    // Skips buttons behind, and those level with this one.
    if (ahead <= 1.0f) continue;
    // The cross product gives the distance off the axis: 100 ahead and 30 aside costs 160, losing
    // to 150 straight ahead.
    const float side = std::abs(d.x * dir.y - d.y * dir.x);
    const float cost = ahead + 2.0f * side;
    if (cost < best) {
      best = cost;
      pick = k;
    }
  }
  if (pick < 0) return false;
  focus_ = buttons_[static_cast<std::size_t>(pick)].button;
  return true;
}

bool MenuFocus::press() {
  engine::Button* f = focused();
  if (!f) return false;
  f->press();
  return true;
}

}  // namespace desktop
