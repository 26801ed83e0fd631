#pragma once
// The base of every component: the steps the engine runs, the enabled flag, and the component's
// own delayed calls and routines.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/handle.h"
#include "platform/engine/routine.h"

namespace engine {

class Object;
class Collider;
struct Collision;
class Overlay;
struct TypeInfo;

// Which steps a component type has (computed from its overrides at registration).
enum Step : uint32_t {
  step_frame = 1u << 0,
  step_late_frame = 1u << 1,
  step_overlay = 1u << 2,
  step_fixed = 1u << 3,
};

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual const TypeInfo& type() const = 0;
  // The registration this component was created under when its class is registered under
  // several names (engine::register_variant), else nullptr.
  const TypeInfo* variant() const { return variant_; }

  Id id() const { return id_; }
  Object& object() const { return *object_; }
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled and on an object active in the scene.
  bool active_and_enabled() const;
  bool created() const { return created_; }
  bool started() const { return started_; }
  // A warning in the log that names this component's type and object: "TYPE /PATH: what".
  void warn(const std::string& what) const;
  uint64_t creation_order() const { return creation_order_; }

  // Delayed calls by name: the named operation (without argument) runs after `seconds` of game
  // time, as long as this component exists. Equal due times run in the order they were asked for.
  void invoke(std::string_view operation, double seconds);
  // The same for an operation named by its member function: a misspelt name does not build. The
  // call is still scheduled (and seen pending) under the operation's registered name.
  template <typename C>
  void invoke(void (C::*operation)(), double seconds);
  void invoke_repeating(std::string_view operation, double seconds, double period);
  void cancel_invoke(std::string_view operation = {});  // empty: all of this component's calls
  bool is_invoking(std::string_view operation = {}) const;

  // Routines by name (registered with the type). Starting runs the routine up to its first wait.
  bool start_routine(std::string_view name);
  void start_routine(std::string_view name, Routine routine);
  void stop_routine(std::string_view name);
  void stop_all_routines();

  void destroy();  // at the end of the frame

  // Steps, each optional.
  virtual void on_create() {}
  virtual void on_enable() {}
  virtual void on_start() {}
  virtual void on_fixed_frame() {}
  virtual void on_frame() {}
  virtual void on_late_frame() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
  virtual void on_collision_begin(const Collision& /*collision*/) {}
  virtual void on_overlay(Overlay& /*overlay*/) {}
  // The program goes to the background (true: a phone's page hidden by a call or the home
  // button) or comes back (false). Runs at once, for every live component of every scene.
  virtual void on_application_pause(bool /*paused*/) {}

 private:
  friend class Runtime;
  friend class Object;
  friend class SceneLoader;
  friend class SceneManager;
  friend struct VariantAccess;

  Id id_;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool live_ = false;  // enable step ran and no disable step since
  bool start_queued_ = false;
  bool destroy_pending_ = false;
  bool destroyed_ = false;
  uint32_t listed_ = 0;  // the runtime's step lists it is in (Step bits)
  uint64_t creation_order_ = 0;
  const TypeInfo* variant_ = nullptr;
};

SlotTable<Component>& component_table();

// Declares the reflection hooks of a component class; pair it with ENGINE_REGISTER in the .cpp.
#define ENGINE_COMPONENT(Class)                  \
 public:                                         \
  static const ::engine::TypeInfo& static_type(); \
  const ::engine::TypeInfo& type() const override { return variant() ? *variant() : static_type(); }

}  // namespace engine
