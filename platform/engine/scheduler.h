#pragma once
// Delayed calls by name and routine resumptions, ordered by their due game time; equal due
// times run in the order they were scheduled. Entries die with their component.

#include <cstdint>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace engine {

class Component;

class Scheduler {
 public:
  ~Scheduler();

  void invoke(Component& c, std::string_view operation, double at, double period = 0.0);
  void cancel(const Component& c, std::string_view operation);  // empty: every call of c
  bool pending(const Component& c, std::string_view operation) const;

  // Runs the routine up to its first wait, then keeps it until it ends or is stopped.
  void start(Component& c, std::string name, Routine routine, double now);
  void stop(const Component& c, std::string_view name);  // empty: every routine of c
  bool running(const Component& c, std::string_view name) const;

  // Runs every call and routine step due at or before `now` that was scheduled before this run
  // began (what a step schedules for "now" runs in the next frame).
  void run_due(double now);

  // Forget everything of a component (it is being destroyed).
  void forget(const Component& c);
  void clear();
  std::size_t pending_count() const { return calls_live_ + routines_live_; }

 private:
  struct Entry {
    double at;
    uint64_t seq;
    uint32_t slot;      // into calls_ or routines_
    uint32_t generation;
    bool routine;
    bool operator>(const Entry& o) const { return at != o.at ? at > o.at : seq > o.seq; }
  };
  struct Call {
    Id component;
    std::string operation;
    double period = 0.0;
    uint32_t generation = 0;
    bool live = false;
  };
  struct RoutineSlot {
    Id component;
    std::string name;
    Routine::handle_type handle;
    uint32_t generation = 0;
    bool live = false;
    bool running = false;      // inside resume() right now
    bool stop_requested = false;
  };

  uint32_t new_call();
  uint32_t new_routine();
  void free_call(uint32_t slot);
  void free_routine(uint32_t slot);
  void resume(uint32_t slot, double now);

  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue_;
  std::vector<Call> calls_;
  std::vector<uint32_t> free_calls_;
  std::vector<RoutineSlot> routines_;
  std::vector<uint32_t> free_routines_;
  std::size_t calls_live_ = 0;
  std::size_t routines_live_ = 0;
  uint64_t seq_ = 0;
  double now_ = 0.0;
};

}  // namespace engine
