#pragma once
// The runtime: owns the scenes, time, the scheduler, the preference store and the services,
// and runs one frame in this order:
//   opening steps of newly started components, fixed physics steps (50 Hz of scaled time) with
//   their trigger and collision events, frame steps in creation order, due delayed calls and
//   routine resumptions, late frame steps, drawing (3D, then the UI overlay), then pending
//   destroys and scene loads.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/services.h"
#include "platform/engine/time.h"
#include "platform/engine/web_request.h"

namespace engine {

class Component;
class Object;
class Overlay;
struct TypeInfo;

// Something that takes part in the frame at a fixed place: the physics world, a renderer.
class FrameHook {
 public:
  virtual ~FrameHook() = default;
  // One fixed step of `dt` seconds of game time.
  virtual void fixed_step(float dt) { (void)dt; }
  // After all late frame steps.
  virtual void draw() {}
  // An object has been moved by code or re-activated (physics bodies follow).
  virtual void object_teleported(Object& o) { (void)o; }
  // A component is about to go away.
  virtual void component_destroyed(Component& c) { (void)c; }
  // Everything is being torn down (fresh start).
  virtual void reset() {}
};

class Runtime {
 public:
  Runtime();
  ~Runtime();

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneManager& scenes() { return scenes_; }
  Preferences& prefs() { return prefs_; }
  Device& device() { return device_; }
  Random& random() { return random_; }
  AudioSystem& audio() { return audio_; }
  WebRequests& web() { return web_; }
  // The folder of files shipped with the game for it to read at run time: assets/shipped under
  // the data root (next to the program, or the source tree).
  std::filesystem::path shipped_assets_path() const;

  void add_hook(FrameHook* hook);
  void remove_hook(FrameHook* hook);
  const std::vector<FrameHook*>& hooks() const { return hooks_; }

  // One frame of `unscaled_dt` real seconds.
  void frame(float unscaled_dt);
  // Every overlay step, in creation order (the desktop renderer calls this while drawing).
  void draw_overlay(Overlay& overlay);
  // Tells every live component that the program went to the background or came back (the
  // platform calls this; a level pauses itself). Only a change is told.
  void application_paused(bool paused);
  bool application_is_paused() const { return application_paused_; }

  // Destroys every object (persistent ones too), forgets every pending call and routine,
  // and resets time, device state and class-wide fields. Preferences are left to the caller.
  void reset();

  // Creation of components and objects from code or the scene loader.
  Component* create_component(Object& owner, const TypeInfo& type);
  // Runs the creation and enable steps of components that are now active in the scene, in the
  // order given: all creation steps first, then the enable steps.
  void activate(const std::vector<Component*>& components);
  void deactivate(const std::vector<Component*>& components);
  void queue_start(Component& c);
  void queue_destroy(Object& o);
  void queue_destroy(Component& c);
  // Immediate destruction, used when a scene is unloaded.
  void destroy_now(Object& o);
  void destroy_now(Component& c);
  bool in_frame() const { return in_frame_; }

  // Every component that a frame step of this kind runs for, in creation order.
  std::size_t live_components() const;

 private:
  void run_starts();
  // A step list: the components of one kind of step, in creation order. A component leaves
  // it while it is not live (disabled, on an inactive object, gone), so that a frame walks only
  // the components it may run, and comes back into its place when enabled again.
  struct StepList {
    struct Entry {
      uint64_t order;
      Id id;
    };
    std::vector<Entry> entries;
    uint32_t step;
    bool dirty = false;  // some entry's component is no longer live or gone
    // While the list runs: the next entry and the end of the entries the run takes.
    bool running = false;
    std::size_t next = 0, end = 0;
  };
  void run_list(StepList& list, void (Component::*step)());
  void relist(Component& c);
  void unlisted(Component& c);
  void run_pending_destroys();
  void fixed_steps();
  void teardown_object(Object& o);
  void teardown_component(Component& c);

  Time time_;
  Scheduler scheduler_;
  SceneManager scenes_;
  Preferences prefs_;
  Device device_;
  Random random_;
  AudioSystem audio_;
  WebRequests web_;
  std::vector<FrameHook*> hooks_;

  StepList frame_list_{{}, step_frame}, late_list_{{}, step_late_frame}, fixed_list_{{}, step_fixed};
  std::vector<Id> overlay_list_;
  bool overlay_dirty_ = false;
  std::vector<Id> start_queue_;
  std::vector<Id> destroy_objects_;
  std::vector<Id> destroy_components_;
  uint64_t next_creation_order_ = 1;
  bool in_frame_ = false;
  bool application_paused_ = false;
};

// The process's runtime.
Runtime& runtime();

}  // namespace engine
