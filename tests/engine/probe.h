#pragma once
// Test components that write down every step the engine runs on them.

#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace probe {

// Every step of every probe, in order: "label:step".
std::vector<std::string>& journal();
// Lines of the journal that start with the label.
std::vector<std::string> steps_of(const std::string& label);

class Probe : public engine::Component {
  ENGINE_COMPONENT(Probe)
 public:
  std::string label;
  engine::ObjectRef other;
  engine::Handle<Probe> partner;
  int32_t counter = 0;
  float speed = 1.0f;
  std::vector<engine::ObjectRef> items;
  std::vector<int32_t> numbers;
  static inline engine::Handle<Probe> instance;

  void on_create() override;
  void on_enable() override;
  void on_start() override;
  void on_frame() override;
  void on_late_frame() override;
  void on_disable() override;
  void on_destroy() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;
  void on_collision_begin(const engine::Collision& c) override;

  void Ping();
  void Add(int32_t n);
  void StopTicks();
  engine::Routine Tick();
  engine::Routine Once();
  engine::Routine SelfStop();
  bool log_frames = false;
};

}  // namespace probe
