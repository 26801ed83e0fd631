#include "platform/engine/runtime.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine/component.h"
#include "platform/engine/graphics_quality.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/overlay.h"
#include "platform/engine/reflection.h"

namespace engine {

Runtime& runtime() {
  static Runtime instance;
  return instance;
}

Runtime::Runtime() : scenes_(*this) {}

Runtime::~Runtime() {
  // Components may still reach the runtime in their last steps; tear the scenes down first.
  scenes_.unload_all();
  scheduler_.clear();
}

void Runtime::add_hook(FrameHook* hook) {
  if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}

void Runtime::remove_hook(FrameHook* hook) {
  hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
}

Component* Runtime::create_component(Object& owner, const TypeInfo& type) {
  if (!type.create) {
    log().error(std::string(Log::engine_prefix) + "type " + type.name +
                " cannot be added to an object");
    return nullptr;
  }
  std::unique_ptr<Component> made = type.create();
  Component* c = made.get();
  c->object_ = &owner;
  c->id_ = component_table().insert(c);
  c->creation_order_ = next_creation_order_++;
  owner.components_.push_back(std::move(made));
  if (type.steps & step_overlay) overlay_list_.push_back(c->id_);
  // Not live yet: it joins its step lists when enabled.
  return c;
}

void Runtime::activate(const std::vector<Component*>& components) {
  std::vector<Id> ids;
  ids.reserve(components.size());
  for (Component* c : components) ids.push_back(c->id());
  // Creation steps first, for every component of the batch, then the enable steps.
  for (Id id : ids) {
    Component* c = component_table().get(id);
    if (!c || c->destroyed_ || c->created_ || !c->object_->active_in_scene()) continue;
    c->created_ = true;
    c->on_create();
  }
  for (Id id : ids) {
    Component* c = component_table().get(id);
    if (!c || c->destroyed_ || !c->created_ || c->live_ || !c->active_and_enabled()) continue;
    c->live_ = true;
    relist(*c);
    c->on_enable();
    if (!c->started_) queue_start(*c);
  }
}

void Runtime::deactivate(const std::vector<Component*>& components) {
  std::vector<Id> ids;
  ids.reserve(components.size());
  for (Component* c : components) ids.push_back(c->id());
  for (Id id : ids) {
    Component* c = component_table().get(id);
    if (!c) continue;
    // Routines end with their object's activation, not with the component's enabled flag.
    if (!c->object_->active_in_scene()) scheduler_.stop(*c, {});
    if (!c->live_) continue;
    c->live_ = false;
    unlisted(*c);
    c->on_disable();
  }
}

void Runtime::queue_start(Component& c) {
  if (c.start_queued_ || c.started_) return;
  c.start_queued_ = true;
  start_queue_.push_back(c.id());
}

void Runtime::run_starts() {
  // Swapping the queue out means that a component queued by an on_start waits for the next frame's
  // batch.
  std::vector<Id> batch;
  batch.swap(start_queue_);
  for (Id id : batch) {
    Component* c = component_table().get(id);
    if (!c) continue;
    c->start_queued_ = false;
    if (c->started_ || c->destroyed_ || !c->live_) continue;  // queued again when enabled
    c->started_ = true;
    c->on_start();
  }
}

void Runtime::relist(Component& c) {
  const uint32_t steps = c.type().steps;
  for (StepList* list : {&frame_list_, &late_list_, &fixed_list_}) {
    if (!(steps & list->step) || (c.listed_ & list->step)) continue;
    c.listed_ |= list->step;
    // Its place in creation order: usually the end (a new component); a component enabled
    // again goes back between the older and the newer ones.
    auto& e = list->entries;
    auto at = std::upper_bound(e.begin(), e.end(), c.creation_order_,
                               [](uint64_t order, const StepList::Entry& x) { return order < x.order; });
    const auto index = static_cast<std::size_t>(at - e.begin());
    e.insert(at, {c.creation_order_, c.id_});
    // Enabled by a step of the list being run: it runs in this pass if its place is still
    // ahead, as it would have where it stood, and not if the pass is already past it.
    // Components made during the pass come after the pass's end and wait for the next frame.
    if (list->running) {
      if (index < list->next) ++list->next;
      if (index < list->end || (index == list->end && c.started_)) ++list->end;
    }
  }
}

void Runtime::unlisted(Component& c) {
  // Taken out of its lists after the next pass over each (not during one).
  for (StepList* list : {&frame_list_, &late_list_, &fixed_list_})
    if (c.listed_ & list->step) list->dirty = true;
}

void Runtime::run_list(StepList& list, void (Component::*step)()) {
  // Components added during the loop are not started yet, so they wait for the next frame.
  SlotTable<Component>& table = component_table();
  list.running = true;
  list.next = 0;
  list.end = list.entries.size();
  while (list.next < list.end) {
    Component* c = table.get(list.entries[list.next++].id);
    if (!c) {
      list.dirty = true;
      continue;
    }
    if (c->started_ && c->live_ && !c->destroyed_) (c->*step)();
  }
  list.running = false;
  if (list.dirty) {
    const uint32_t bit = list.step;
    list.entries.erase(std::remove_if(list.entries.begin(), list.entries.end(),
                                      [bit](const StepList::Entry& x) {
                                        Component* c = component_table().get(x.id);
                                        if (c && c->live_ && !c->destroyed_) return false;
                                        if (c) c->listed_ &= ~bit;
                                        return true;
                                      }),
                       list.entries.end());
    list.dirty = false;
  }
}

void Runtime::fixed_steps() {
  time_.fixed_accumulator += time_.delta;
  const int max_steps = static_cast<int>(time_.max_delta / time_.fixed_delta) + 2;
  int steps = 0;
  while (time_.fixed_accumulator >= time_.fixed_delta * 0.9999f && steps < max_steps) {
    time_.fixed_accumulator -= time_.fixed_delta;
    ++steps;
    run_list(fixed_list_, &Component::on_fixed_frame);
    for (FrameHook* h : hooks_) h->fixed_step(time_.fixed_delta);
  }
  if (time_.fixed_accumulator < 0.0f) time_.fixed_accumulator = 0.0f;
  if (steps == max_steps) time_.fixed_accumulator = 0.0f;
}

void Runtime::frame(float unscaled_dt) {
  // A frame time or time scale that is not a number would poison every clock and the physics
  // accumulator for good: such a frame passes no time.
  if (!(unscaled_dt >= 0.0f) || !std::isfinite(unscaled_dt)) unscaled_dt = 0.0f;
  in_frame_ = true;
  time_.unscaled_delta = unscaled_dt;
  time_.delta = time_.capped(unscaled_dt) * time_.time_scale;
  if (!std::isfinite(time_.delta) || time_.delta < 0.0f) time_.delta = 0.0f;
  time_.game_time += time_.delta;
  time_.unscaled_time += unscaled_dt;
  ++time_.frame_count;

  web_.complete_finished();
  run_starts();
  fixed_steps();
  run_list(frame_list_, &Component::on_frame);
  scheduler_.run_due(time_.game_time);
  run_list(late_list_, &Component::on_late_frame);
  for (FrameHook* h : hooks_) h->draw();
  run_pending_destroys();
  scenes_.end_of_frame();
  // Overlay components that are gone leave their list (which is walked only when drawing),
  // or it would grow with every scene load of a headless run.
  if (overlay_dirty_) {
    overlay_list_.erase(std::remove_if(overlay_list_.begin(), overlay_list_.end(),
                                       [](Id id) { return component_table().get(id) == nullptr; }),
                        overlay_list_.end());
    overlay_dirty_ = false;
  }
  if (prefs_.dirty()) prefs_.save();
  in_frame_ = false;
}

void Runtime::draw_overlay(Overlay& overlay) {
  for (Id id : overlay_list_) {
    Component* c = component_table().get(id);
    if (c && c->started_ && c->live_ && !c->destroyed_) c->on_overlay(overlay);
  }
}

void Runtime::application_paused(bool paused) {
  if (paused == application_paused_) return;
  application_paused_ = paused;
  // By id: a step may destroy or create objects while the tree is walked.
  std::vector<Id> ids;
  std::vector<Object*> stack = scenes_.roots();
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (const auto& c : o->components()) ids.push_back(c->id());
    for (const auto& child : o->children()) stack.push_back(child.get());
  }
  std::vector<std::pair<uint64_t, Id>> ordered;
  for (Id id : ids)
    if (Component* c = component_table().get(id)) ordered.emplace_back(c->creation_order_, id);
  std::sort(ordered.begin(), ordered.end());
  for (const auto& [order, id] : ordered) {
    Component* c = component_table().get(id);
    if (c && c->started_ && c->live_ && !c->destroyed_) c->on_application_pause(paused);
  }
}

std::size_t Runtime::live_components() const { return component_table().live(); }

void Runtime::queue_destroy(Object& o) {
  if (o.destroy_pending_) return;
  o.destroy_pending_ = true;
  destroy_objects_.push_back(o.id());
}

void Runtime::queue_destroy(Component& c) {
  if (c.destroy_pending_) return;
  c.destroy_pending_ = true;
  destroy_components_.push_back(c.id());
}

void Runtime::run_pending_destroys() {
  // Requests made by the closing steps go into the emptied queues and wait for the next call. An
  // id whose owner has already gone finds nothing and is skipped.
  std::vector<Id> components, objects;
  components.swap(destroy_components_);
  objects.swap(destroy_objects_);
  for (Id id : components)
    if (Component* c = component_table().get(id)) destroy_now(*c);
  for (Id id : objects)
    if (Object* o = object_table().get(id)) destroy_now(*o);
}

void Runtime::teardown_component(Component& c) {
  if (c.destroyed_) return;
  if (c.live_) {
    c.live_ = false;
    unlisted(c);
    c.on_disable();
  }
  if (c.created_) c.on_destroy();
  c.destroyed_ = true;
  if (c.type().steps & step_overlay) overlay_dirty_ = true;
  scheduler_.forget(c);
  for (FrameHook* h : hooks_) h->component_destroyed(c);
}

void Runtime::teardown_object(Object& o) {
  for (auto& c : o.components_) teardown_component(*c);
  for (auto& child : o.children_) teardown_object(*child);
}

void Runtime::destroy_now(Component& c) {
  teardown_component(c);
  // From the back: the last one is the usual one to go (a scene torn down, a list emptied).
  auto& list = c.object_->components_;
  auto it = std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.rend()) list.erase(std::next(it).base());
}

void Runtime::destroy_now(Object& o) {
  teardown_object(o);
  std::vector<std::unique_ptr<Object>>* list = nullptr;
  if (o.parent_) {
    list = &o.parent_->children_;
  } else if (o.scene_) {
    list = &o.scene_->roots_;
  }
  if (!list) return;
  // From the back, for the same reason: unloading 100,000 roots must not take their square.
  auto it = std::find_if(list->rbegin(), list->rend(), [&](const auto& p) { return p.get() == &o; });
  if (it != list->rend()) list->erase(std::next(it).base());
}

void Runtime::reset() {
  scenes_.unload_all();
  run_pending_destroys();
  scheduler_.clear();
  for (StepList* list : {&frame_list_, &late_list_, &fixed_list_}) {
    for (const StepList::Entry& x : list->entries)
      if (Component* c = component_table().get(x.id)) c->listed_ &= ~list->step;
    list->entries.clear();
    list->dirty = false;
  }
  overlay_list_.clear();
  start_queue_.clear();
  destroy_objects_.clear();
  destroy_components_.clear();
  time_ = Time{};
  application_paused_ = false;
  device_.reset();
  audio_.reset();
  random_.seed(20261223u);
  reset_static_fields();
  web_.reset();
  graphics().reset();
  for (FrameHook* h : hooks_) h->reset();
}

std::filesystem::path Runtime::shipped_assets_path() const {
  // Absolute: the path goes into file:/// addresses.
  std::error_code ec;
  std::filesystem::path root = std::filesystem::absolute(scenes_.data_root(), ec);
  // With the working folder /opt/bin and a data root of ../data this gives
  // /opt/data/assets/shipped. If the absolute path cannot be formed, the root is used as it was
  // given.
  return (ec ? scenes_.data_root() : root).lexically_normal() / "assets" / "shipped";
}

}  // namespace engine
