/*
 * Turns a component's requests about itself into calls on the runtime and its scheduler: switching
 * on and off, delayed calls, routines and destruction. Names given by the caller are first looked
 * up in the component's TypeInfo, and an unknown one is logged and dropped. Start times are
 * counted in the runtime's game time, read when the request is made.
 */
#include "platform/engine/component.h"

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/runtime.h"

namespace engine {

void Component::warn(const std::string& what) const {
  log().warning(std::string(type().name) + " " + object().path() + ": " + what);
}

SlotTable<Component>& component_table() {
  // Never destroyed, like the object table.
  static auto* table = new SlotTable<Component>();
  return *table;
}

// Erasing raises the slot's generation, so handles to this component read as empty from here on.
// An id still at its default has index 0, which erase ignores.
Component::~Component() { component_table().erase(id_); }

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already stored at this point, so on an inactive object the change is only
  // remembered and no runtime call follows.
  if (!object_ || !object_->active_in_scene() || destroyed_) return;
  if (enabled) {
    runtime().activate({this});
  } else {
    runtime().deactivate({this});
  }
}

bool Component::active_and_enabled() const {
  return enabled_ && object_ && object_->active_in_scene() && !destroyed_;
}

void Component::invoke(std::string_view operation, double seconds) {
  invoke_repeating(operation, seconds, 0.0);
}

void Component::invoke_repeating(std::string_view operation, double seconds, double period) {
  const OperationInfo* op = type().operation(operation);
  // An operation that takes an argument is refused like an unknown name, since a delayed call has
  // no value to pass it.
  if (!op || op->has_argument) {
    log().warning(std::string(Log::engine_prefix) + "delayed call of unknown operation \"" +
                  std::string(operation) + "\" on " + type().name + " (" + object_->path() + ")");
    return;
  }
  Runtime& rt = runtime();
  // The scheduler gets an absolute due time: asked at game time 12 for 1.5 seconds, the call is
  // due at 13.5.
  rt.scheduler().invoke(*this, operation, rt.time().game_time + seconds, period);
}

void Component::cancel_invoke(std::string_view operation) {
  runtime().scheduler().cancel(*this, operation);
}

bool Component::is_invoking(std::string_view operation) const {
  return runtime().scheduler().pending(*this, operation);
}

bool Component::start_routine(std::string_view name) {
  const RoutineInfo* r = type().routine(name);
  if (!r) {
    log().warning(std::string(Log::engine_prefix) + "unknown routine \"" + std::string(name) +
                  "\" on " + type().name + " (" + object_->path() + ")");
    return false;
  }
  // True means the name was found; the overload called here can still decline the routine, with
  // its own warning, when the object is inactive.
  start_routine(name, r->make(*this));
  return true;
}

void Component::start_routine(std::string_view name, Routine routine) {
  // A routine belongs to an active object; on an inactive one it would end at once.
  if (!object_ || !object_->active_in_scene() || destroyed_) {
    log().warning(std::string(Log::engine_prefix) + "routine \"" + std::string(name) +
                  "\" not started: " + (object_ ? object_->path() : std::string("?")) +
                  " is inactive");
    return;
  }
  Runtime& rt = runtime();
  rt.scheduler().start(*this, std::string(name), std::move(routine), rt.time().game_time);
}

void Component::stop_routine(std::string_view name) {
  // An empty name is how stop_all_routines asks the scheduler for everything, so it must not get
  // through from here.
  if (!name.empty()) runtime().scheduler().stop(*this, name);
}

void Component::stop_all_routines() { runtime().scheduler().stop(*this, {}); }

void Component::destroy() { runtime().queue_destroy(*this); }

}  // namespace engine
