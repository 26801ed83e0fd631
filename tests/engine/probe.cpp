/*
 * Appends a line to one journal shared by the whole process whenever a probe is called, so that
 * tests can compare the order of calls afterwards. Nothing here empties the journal, so a test
 * that compares whole step lists clears it before it runs. The registration at the end ties
 * members to the names under which scenarios and stop_routine reach them.
 */
#include "tests/engine/probe.h"

namespace probe {

std::vector<std::string>& journal() {
  static std::vector<std::string> lines;
  return lines;
}

std::vector<std::string> steps_of(const std::string& label) {
  std::vector<std::string> out;
  // The colon belongs to the prefix, so "car" does not pick up lines of a label "cart"; "car:enter
  // Bay" is cut at 4 and gives "enter Bay".
  for (const auto& l : journal())
    if (l.rfind(label + ":", 0) == 0) out.push_back(l.substr(label.size() + 1));
  return out;
}

namespace {
void note(const Probe& p, const std::string& step) { journal().push_back(p.label + ":" + step); }
}  // namespace

void Probe::on_create() {
  // The probe created last wins, since a later creation overwrites the handle.
  instance = this;
  note(*this, "create");
}
void Probe::on_enable() { note(*this, "enable"); }
void Probe::on_start() { note(*this, "start"); }
void Probe::on_frame() {
  if (log_frames) note(*this, "frame");
}
void Probe::on_late_frame() {
  if (log_frames) note(*this, "late");
}
void Probe::on_disable() { note(*this, "disable"); }
void Probe::on_destroy() { note(*this, "destroy"); }

void Probe::on_trigger_enter(engine::Collider& other) { note(*this, "enter " + other.object().name()); }
void Probe::on_trigger_exit(engine::Collider& other) { note(*this, "exit " + other.object().name()); }
void Probe::on_collision_begin(const engine::Collision& c) { note(*this, "hit " + c.object->name()); }

void Probe::Ping() { note(*this, "ping"); }
// The log gets the running total and the journal the amount: 5 then 2 from zero logs 5 and 7 but
// notes "add 5" and "add 2".
void Probe::Add(int32_t n) {
  counter += n;
  engine::log().info("counter=" + std::to_string(counter));
  note(*this, "add " + std::to_string(n));
}
void Probe::StopTicks() { stop_routine("Tick"); }

engine::Routine Probe::Tick() {
  // The loop has no end of its own; "tick 0" is noted before the first wait.
  for (int k = 0;; ++k) {
    note(*this, "tick " + std::to_string(k));
    co_await engine::wait_seconds(1.0);
  }
}

engine::Routine Probe::Once() {
  note(*this, "once begin");
  co_await engine::wait_seconds(0.5);
  note(*this, "once end");
}

engine::Routine Probe::SelfStop() {
  note(*this, "self 1");
  co_await engine::next_frame();
  stop_routine("SelfStop");
  note(*this, "self 2");  // still runs: a routine stopped from inside ends at its next wait
  co_await engine::wait_seconds(0.1);
  note(*this, "self 3");
}

ENGINE_REGISTER_COMPONENT(Probe, t) {
  t.field("label", &Probe::label)
      .field("other", &Probe::other)
      .field("partner", &Probe::partner)
      .field("counter", &Probe::counter)
      .field("speed", &Probe::speed)
      .field("items", &Probe::items)
      .field("numbers", &Probe::numbers)
      .field("log_frames", &Probe::log_frames)
      .static_field("instance", &Probe::instance)
      .op("Ping", &Probe::Ping)
      .op("Add", &Probe::Add)
      .op("StopTicks", &Probe::StopTicks)
      .routine("Tick", &Probe::Tick)
      .routine("Once", &Probe::Once)
      .routine("SelfStop", &Probe::SelfStop);
}

}  // namespace probe
