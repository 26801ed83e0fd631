/*
 * Runs delayed calls and coroutines on behalf of components, driven by the time passed to run_due.
 * Calls and routines live in two slot vectors, and one priority queue holds entries that point at
 * slots by index and generation. Slots are reused through free lists, and freeing one raises its
 * generation, so its old queue entries can stay behind and are skipped when they come due.
 * Components are held by id and looked up again before each queued step, so a destroyed one is
 * noticed then.
 */
#include "platform/engine/scheduler.h"

#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/reflection.h"

namespace engine {

// Rethrows the active exception to learn its type, then logs it. Returning normally sends the
// coroutine to its final suspend point, so the exception does not leave h.resume() and break off
// the run_due loop.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log().error(std::string(Log::engine_prefix) + "routine failed: " + e.what());
  } catch (...) {
    log().error(std::string(Log::engine_prefix) + "routine failed");
  }
}

Scheduler::~Scheduler() { clear(); }

uint32_t Scheduler::new_call() {
  uint32_t slot;
  if (!free_calls_.empty()) {
    slot = free_calls_.back();
    free_calls_.pop_back();
  } else {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.push_back(Call{});
  }
  calls_[slot].live = true;
  ++calls_live_;
  return slot;
}

void Scheduler::free_call(uint32_t slot) {
  Call& c = calls_[slot];
  if (!c.live) return;
  c.live = false;
  c.operation.clear();
  // An entry queued at generation 4 no longer matches once this makes it 5, even if the slot is
  // taken again at once.
  ++c.generation;
  free_calls_.push_back(slot);
  --calls_live_;
}

uint32_t Scheduler::new_routine() {
  uint32_t slot;
  if (!free_routines_.empty()) {
    slot = free_routines_.back();
    free_routines_.pop_back();
  } else {
    slot = static_cast<uint32_t>(routines_.size());
    routines_.push_back(RoutineSlot{});
  }
  routines_[slot].live = true;
  ++routines_live_;
  return slot;
}

void Scheduler::free_routine(uint32_t slot) {
  RoutineSlot& r = routines_[slot];
  if (!r.live) return;
  // A running coroutine must not have its frame destroyed, so the slot stays live until resume()
  // gets control back and frees it.
  if (r.running) {  // stopped from inside itself: finish when it next suspends
    r.stop_requested = true;
    return;
  }
  if (r.handle) r.handle.destroy();
  r.handle = {};
  r.live = false;
  r.stop_requested = false;
  r.name.clear();
  ++r.generation;
  free_routines_.push_back(slot);
  --routines_live_;
}

void Scheduler::invoke(Component& c, std::string_view operation, double at, double period) {
  uint32_t slot = new_call();
  Call& call = calls_[slot];
  call.component = c.id();
  call.operation = std::string(operation);
  call.period = period;
  queue_.push(Entry{at, seq_++, slot, call.generation, false});
}

// An empty operation name cancels every call of the component.
void Scheduler::cancel(const Component& c, std::string_view operation) {
  for (uint32_t k = 0; k < calls_.size(); ++k) {
    Call& call = calls_[k];
    if (call.live && call.component == c.id() && (operation.empty() || call.operation == operation))
      free_call(k);
  }
}

bool Scheduler::pending(const Component& c, std::string_view operation) const {
  for (const Call& call : calls_)
    if (call.live && call.component == c.id() && (operation.empty() || call.operation == operation))
      return true;
  return false;
}

void Scheduler::start(Component& c, std::string name, Routine routine, double now) {
  Routine::handle_type h = routine.release();
  if (!h) return;
  uint32_t slot = new_routine();
  RoutineSlot& r = routines_[slot];
  r.component = c.id();
  r.name = std::move(name);
  r.handle = h;
  // The first step runs here, before start() returns, and a routine that finishes in it has its
  // slot freed already.
  resume(slot, now);
}

void Scheduler::resume(uint32_t slot, double now) {
  {
    RoutineSlot& r = routines_[slot];
    r.running = true;
    Routine::handle_type h = r.handle;
    h.resume();  // may start or stop other routines: routines_ may grow, so re-read the slot
  }
  RoutineSlot& r = routines_[slot];
  r.running = false;
  if (r.stop_requested || r.handle.done()) {
    r.stop_requested = false;
    free_routine(slot);
    return;
  }
  auto& p = r.handle.promise();
  // A next-frame wait is due at now, but its new sequence number is past the barrier of a run in
  // progress, so it waits for the next run_due.
  double at = p.next_frame ? now : now + p.wait;
  queue_.push(Entry{at, seq_++, slot, r.generation, true});
}

void Scheduler::stop(const Component& c, std::string_view name) {
  for (uint32_t k = 0; k < routines_.size(); ++k) {
    RoutineSlot& r = routines_[k];
    if (r.live && r.component == c.id() && (name.empty() || r.name == name)) free_routine(k);
  }
}

bool Scheduler::running(const Component& c, std::string_view name) const {
  // A routine asked to stop counts as not running, though its slot is still live.
  for (const RoutineSlot& r : routines_)
    if (r.live && !r.stop_requested && r.component == c.id() && (name.empty() || r.name == name))
      return true;
  return false;
}

void Scheduler::run_due(double now) {
  now_ = now;
  const uint64_t barrier = seq_;
  while (!queue_.empty()) {
    Entry e = queue_.top();
    // Entries are ordered by due time, then by sequence. Anything scheduled during this run is
    // due at `now` at the earliest, so once one reaches the top, every older due entry has run.
    if (e.at > now || e.seq >= barrier) break;
    queue_.pop();
    if (e.routine) {
      if (e.slot >= routines_.size()) continue;
      RoutineSlot& r = routines_[e.slot];
      if (!r.live || r.generation != e.generation) continue;
      if (!component_table().get(r.component)) {
        free_routine(e.slot);
        continue;
      }
      resume(e.slot, now);
    } else {
      if (e.slot >= calls_.size()) continue;
      Call& call = calls_[e.slot];
      if (!call.live || call.generation != e.generation) continue;
      Component* c = component_table().get(call.component);
      if (!c) {
        free_call(e.slot);
        continue;
      }
      // Copied because free_call clears the string and the operation itself may add calls, which
      // can move calls_.
      std::string operation = call.operation;
      if (call.period > 0.0) {
        // Counted from the due time, not from now: a call due at 1.0 with period 0.5 that runs at
        // 1.1 is next due at 1.5.
        queue_.push(Entry{e.at + call.period, seq_++, e.slot, call.generation, false});
      } else {
        // Freed before the operation runs, so pending() no longer reports this call and the
        // operation can schedule itself again.
        free_call(e.slot);
      }
      // The name is resolved only now, and an unknown one is silently ignored.
      const OperationInfo* op = c->type().operation(operation);
      if (op) op->call(*c, Value::none());
    }
  }
}

void Scheduler::forget(const Component& c) {
  // Calls of a destroyed component are dropped when they come due; its routines hold a
  // coroutine frame and go now.
  if (routines_live_ > 0) stop(c, {});
}

void Scheduler::clear() {
  for (uint32_t k = 0; k < routines_.size(); ++k) {
    // With the flag still set, free_routine would only request a stop and keep the frame.
    routines_[k].running = false;
    free_routine(k);
  }
  for (uint32_t k = 0; k < calls_.size(); ++k) free_call(k);
  queue_ = {};
}

}  // namespace engine
