#include "platform/desktop/pointer_router.h"

#include <algorithm>

#include "platform/engine/object.h"
#include "platform/engine/runtime.h"

namespace desktop {

bool PointerRouter::usable(const engine::Button* b) const {
  return b && b->interactable && b->active_and_enabled();
}

const ButtonTarget* PointerRouter::target_of(const engine::Button* b) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it)
    if (it->button.get() == b) return &*it;
  return nullptr;
}

engine::Button* PointerRouter::button_at(glm::vec2 p) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    engine::Button* b = it->button.get();
    if (usable(b) && it->box.contains(p)) return b;
  }
  return nullptr;
}

void PointerRouter::set_targets(std::vector<ButtonTarget> targets) {
  targets_ = std::move(targets);
  update_held();
}

void PointerRouter::pointer_down(int64_t id, glm::vec2 p) {
  captures_[id] = Capture{button_at(p), p};
  update_held();
}

void PointerRouter::pointer_move(int64_t id, glm::vec2 p) {
  auto it = captures_.find(id);
  if (it == captures_.end()) return;
  it->second.position = p;
  update_held();
}

void PointerRouter::pointer_up(int64_t id, glm::vec2 p) {
  auto it = captures_.find(id);
  if (it == captures_.end()) return;
  engine::Handle<engine::Button> captured = it->second.button;
  captures_.erase(it);
  update_held();
  engine::Button* b = captured.get();
  if (!usable(b)) return;
  const ButtonTarget* t = target_of(b);
  if (t && t->box.contains(p)) b->press();
}

void PointerRouter::cancel_all() {
  captures_.clear();
  update_held();
}

void PointerRouter::update_held() {
  std::vector<engine::Handle<engine::Button>> now;
  for (auto& [id, c] : captures_) {
    engine::Button* b = c.button.get();
    if (!usable(b)) {
      c.button.reset();  // gone, hidden or switched off: the pointer holds nothing any more
      continue;
    }
    const ButtonTarget* t = target_of(b);
    if (t && t->box.contains(c.position) &&
        std::find(now.begin(), now.end(), c.button) == now.end())
      now.push_back(c.button);
  }
  for (auto& h : held_)
    if (engine::Button* b = h.get(); b && std::find(now.begin(), now.end(), h) == now.end())
      b->set_held(false);
  for (auto& h : now) h->set_held(true);
  held_ = std::move(now);
}

bool press_escape_button() {
  engine::Button* found = nullptr;
  std::vector<const engine::Object*> stack;
  auto roots = engine::runtime().scenes().roots();
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  // Depth first in drawing order; the last one found is drawn on top.
  while (!stack.empty()) {
    const engine::Object* o = stack.back();
    stack.pop_back();
    if (!o->active_in_scene()) continue;
    if (o->compare_tag("EscapeButton")) {
      auto* b = o->get_component<engine::Button>();
      if (b && b->enabled() && b->interactable) found = b;
    }
    const auto& ch = o->children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(it->get());
  }
  if (!found) return false;
  found->press();
  return true;
}

}  // namespace desktop
