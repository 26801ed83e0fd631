#pragma once
// The arrow that shows the way: it floats over the vehicle the player drives (ahead of it in the
// seat view) and points to where it is to go now (the current vehicle's loading spot, the level's bay), shown while that
// goal is far off or out of the picture, hidden once it is near and in view.

#include "core/LevelHud.h"
#include "core/LevelSetup.h"
#include "platform/engine/engine.h"

namespace loadspot {

class GoalArrow : public engine::Component {
  ENGINE_COMPONENT(GoalArrow)
 public:
  engine::Handle<LevelHud> hud;
  // The arrow (a scene object with its meshes pointing along its own +Z).
  engine::ObjectRef arrow;
  // Shown while the goal is further than this (metres) or out of the camera's view.
  float far_distance = 14.0f;
  // Always hidden this close to the goal.
  float near_distance = 4.0f;
  float height = 2.3f;  // above the vehicle
  float tip_degrees = 35.0f;  // how far its tip is raised
  float seat_ahead = 7.0f;    // metres ahead of the vehicle in the seat view
  // Half the angle of the view (degrees) inside which the goal counts as seen.
  float seen_degrees = 32.0f;

  bool showing() const { return showing_; }
  float distance() const { return distance_; }

  void on_late_frame() override;

 private:
  bool showing_ = false;
  float distance_ = 0.0f;
};

}  // namespace loadspot
