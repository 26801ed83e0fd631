#pragma once
// The parking bay of a parking level: a trigger volume in the level's layout. When the player
// vehicle arrives, the bay freezes it, takes the driving controls and the chase camera away,
// switches to the orbiting view, shows the HUD's parking gauge (which then fills by 0.005 a
// frame), raises the mode's unlocked-level progress at once, and 5.0 s of game time later shows
// the success panel and stops the clock (Successfunc).
//
// One class under the bay name of each parking mode ("ParkingPointCollider_CarParking" in
// "Parking", "ParkingPointCollider_BikeParking" in "BikeParking"; modes/ModeTypes.cpp registers
// them from the mode table). The name says the mode (whose set-up, HUD and progress key it
// works with); the mode's vehicle says the arrival sequence, made of the steps below:
//   car   engine sound hidden, the car's mesh collider off, "unlocked level11==" before the raise
//         and "unlocked level1==" to "unlocked level3==" after it in levels 0 to 2
//   bike  the bike's box collider off, its rider hidden, "unlocklevelbike== " before the raise
//
// A bay takes one arrival: once the vehicle has parked, a later "Player" collider entering the
// trigger (another collider of the vehicle, say) changes nothing, so one win raises the progress
// once and shows the success panel once.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/LevelHud.h"
#include "core/VehicleParts.h"
#include "parking/ParkingLevelSetup.h"
#include "platform/engine/engine.h"

namespace loadspot {

class ParkingBay : public ModeComponent {
  ENGINE_COMPONENT(ParkingBay)
 public:
  static constexpr double SuccessDelaySeconds = 5.0;
  static constexpr float GaugeStepPerFrame = 0.005f;

  void on_trigger_enter(engine::Collider& other) override;
  // The gauge step.
  void on_frame() override;

  // Ends the level as won: the success panel, the clock stopped, the gauge hidden.
  void Successfunc();

  // True once a vehicle has parked in this bay.
  bool parked() const { return parked_; }

 protected:
  ParkingLevelSetup* setup() const {
    return static_cast<ParkingLevelSetup*>(ModeComponent::setup());
  }
  // The arrival sequence of the mode's vehicle, for a collider tagged "Player" arriving first.
  void arrive(engine::Collider& other);
  void arrive_by_car(engine::Object& car);
  void arrive_by_bike(engine::Object& bike);

  // Steps the arrival sequences are made of. Each leaves out what the scene does not have and
  // says so in the log.
  void disable_collider(engine::Object& vehicle, engine::Collider::Shape shape,
                        const char* shape_name);
  void log_arrival(const engine::Object& vehicle);
  void show_gauge();
  // camrotate on, CarCamera off, CarController off.
  void switch_to_orbit_view();
  // Hides a part of the player vehicle (VehicleParts::engine_sound, ::rider, ...); for a vehicle
  // without parts, its child at `by_position`.
  void hide_vehicle_part(engine::ObjectRef VehicleParts::*part, const char* part_name,
                         std::initializer_list<std::size_t> by_position);
  void freeze_vehicle();
  void schedule_success();
  // The unlock rule: K = (K read with default L) + 1 for L in 0 to 49, K the mode's
  // unlocked-level key. Returns whether it wrote.
  bool raise_progress();
  int32_t level() const;
  engine::Object* player_vehicle() const;

 private:
  bool parked_ = false;
};

}  // namespace loadspot
