/*
 * Turns pointer events into held buttons, presses and slider moves, using the targets of the frame
 * last drawn. pointer_down() stores what lies under the pointer as a capture, pointer_move()
 * updates its position, and pointer_up() removes it and may press. After each change update_held()
 * works out the held buttons afresh from the captures; set_targets() runs it too, which releases a
 * button that moved away from a still pointer. press_escape_button() stands apart and walks the
 * scene itself.
 */
#include "platform/desktop/pointer_router.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/walk.h"

namespace desktop {

bool PointerRouter::usable(const engine::Button* b) const {
  return b && b->interactable && b->active_and_enabled();
}

const ButtonTarget* PointerRouter::target_of(const engine::Button* b) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
    if (it->button.get() == b) return &*it;
  return nullptr;
}

bool PointerRouter::usable(const engine::Slider* s) const {
  return s && s->interactable && s->active_and_enabled();
}

const ButtonTarget* PointerRouter::target_at(glm::vec2 p) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    if (!it->box.contains(p)) continue;
    // An unusable target does not cover what lies below it; the search goes on down.
    if (usable(it->button.get()) || usable(it->slider.get())) return &*it;
  }
  return nullptr;
}

engine::Button* PointerRouter::button_at(glm::vec2 p) const {
  const ButtonTarget* t = target_at(p);
  return t ? t->button.get() : nullptr;
}

void PointerRouter::drag(Capture& c) {
  engine::Slider* s = c.slider.get();
  if (!usable(s)) {
    c.slider.reset();
    return;
  }
  float width = c.slider_box.max.x - c.slider_box.min.x;
  // For a box from 100 to 300, x = 150 gives 0.25 and x = 350 gives 1.25; the share is not clamped
  // here.
  s->drag_to(width > 0.0f ? (c.position.x - c.slider_box.min.x) / width : 0.0f);
}

void PointerRouter::set_targets(std::vector<ButtonTarget> targets) {
  targets_ = std::move(targets);
  update_held();
}

void PointerRouter::pointer_down(int64_t id, glm::vec2 p) {
  const ButtonTarget* t = target_at(p);
  Capture c{t ? t->button.get() : nullptr, p, {}, {}};
  if (t && t->slider) {
    c.slider = t->slider;
    c.slider_box = t->box;
  }
  captures_[id] = c;
  if (c.slider) drag(captures_[id]);
  update_held();
}

void PointerRouter::pointer_move(int64_t id, glm::vec2 p) {
  auto it = captures_.find(id);
  if (it == captures_.end()) return;
  it->second.position = p;
  if (it->second.slider) drag(it->second);
  update_held();
}

void PointerRouter::pointer_up(int64_t id, glm::vec2 p) {
  auto it = captures_.find(id);
  if (it == captures_.end()) return;
  // Copied out, since the capture is erased before the press. Pressing comes last, once
  // update_held() has dropped this pointer's hold.
  engine::Handle<engine::Button> captured = it->second.button;
  if (engine::Slider* s = it->second.slider.get()) s->set_held(false);
  captures_.erase(it);
  update_held();
  engine::Button* b = captured.get();
  if (!usable(b)) return;
  const ButtonTarget* t = target_of(b);
  if (t && t->box.contains(p)) b->press();
}

void PointerRouter::cancel_all() {
  for (auto& [id, c] : captures_)
    if (engine::Slider* s = c.slider.get()) s->set_held(false);
  captures_.clear();
  update_held();
}

void PointerRouter::update_held() {
  std::vector<engine::Handle<engine::Button>> now;
  for (auto& [id, c] : captures_) {
    if (engine::Slider* s = c.slider.get()) s->set_held(usable(s));
    engine::Button* b = c.button.get();
    if (!usable(b)) {
      c.button.reset();  // gone, hidden or switched off: the pointer holds nothing any more
      continue;
    }
    const ButtonTarget* t = target_of(b);
    // Two fingers on one button enter it once, so lifting one leaves it held by the other.
    if (t && t->box.contains(c.position) &&
        std::find(now.begin(), now.end(), c.button) == now.end())
      now.push_back(c.button);
  }
  // Compares with the last round, so only buttons this router held itself are released.
  for (auto& h : held_)
    if (engine::Button* b = h.get(); b && std::find(now.begin(), now.end(), h) == now.end())
      b->set_held(false);
  for (auto& h : now) h->set_held(true);
  held_ = std::move(now);
}

bool press_escape_button() {
  engine::Button* found = nullptr;
  // Depth first in drawing order; the last one found is drawn on top.
  engine::walk_objects(engine::Walk::active, [&](engine::Object& o) {
    if (!o.compare_tag("EscapeButton")) return;
    auto* b = o.get_component<engine::Button>();
    if (b && b->enabled() && b->interactable) found = b;
  });
  if (!found) return false;
  // Pressed after the walk, so that what the press does cannot disturb the objects being walked.
  found->press();
  return true;
}

}  // namespace desktop
