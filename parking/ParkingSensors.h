#pragma once
// The parking sensors of the player vehicle: rays from its front and rear bumpers find the
// nearest obstacle ahead or behind, and the sensors beep faster the closer it is, with a bar
// on the HUD that fills and turns from green through yellow and orange to red. Four steps:
//   step 0  nothing within `range` (the bar hidden, silence)
//   step 1  within range       (green, a beep every 0.8 s)
//   step 2  within 1.5 m       (yellow, every 0.4 s)
//   step 3  within 0.8 m       (orange, every 0.18 s)
//   step 4  within 0.35 m      (red, a beep every 0.08 s: near enough a steady tone)
// The ground and ramps (surfaces that face up) are not obstacles, nor are trigger volumes.

#include <cstdint>

#include "core/LevelHud.h"
#include "platform/engine/engine.h"

namespace loadspot {

class ParkingSensors : public engine::Component {
  ENGINE_COMPONENT(ParkingSensors)
 public:
  engine::Handle<LevelHud> hud;
  engine::ObjectRef vehicle;
  // The bar (shown from step 1), its fill image and its text ("FRONT 1.2 m").
  engine::ObjectRef bar;
  engine::Handle<engine::Image> fill;
  engine::Handle<engine::Text> label;
  engine::Handle<engine::AudioSource> beep;
  // The bumpers: metres ahead of and behind the vehicle's origin, half its width, and the
  // height of the rays above the origin.
  float front = 2.2f;
  float rear = 2.2f;
  float half_width = 0.8f;
  float ray_height = 0.2f;
  float range = 2.5f;

  // The step (0 to 4) for an obstacle `distance` metres from a bumper.
  static int32_t step_for(float distance, float range);
  // Seconds between beeps at a step (0 for step 0).
  static float beep_interval(int32_t step);

  int32_t step() const { return step_; }
  float distance() const { return distance_; }

  void on_frame() override;

 private:
  void show();
  int32_t step_ = 0;
  float distance_ = 0.0f;
  bool rear_nearest_ = false;
  float since_beep_ = 0.0f;
};

}  // namespace loadspot
