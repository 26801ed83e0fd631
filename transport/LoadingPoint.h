#pragma once
// The loading point detector of the transport vehicles, one class under the detector name of
// each transport mode ("ParkingPointCollider" in "CarTransfer", "ParkingPointCollider_Bike" in
// "BikeTransport"; modes/ModeTypes.cpp registers them from the mode table). A detector sits on a
// direct child of a vehicle's root; each frame it looks 3.0 units straight down for a loading
// spot (a collider tagged "ParkPoint"). A delivery freezes the vehicle, counts it in
// StaticVariable::count, schedules the hand-over (NextCarSelection) 1.0 s later and, when the
// level's deliveries are reached, wins the level.
//
// The mode row says the rest:
//   delivery gauge_fill  while the vehicle stands over its spot the HUD gauge fills by 0.07 a
//                        frame; the frame that fills it delivers (and stops the car's controller)
//   delivery instant     one frame over the spot delivers, the gauge shown full
//   vehicle car          the hand-over of "CarTransfer" (the planks, the retired car's parts)
//   vehicle bike         the hand-over of "BikeTransport" (kit levels: lights, flasher, bike
//                        camera); a level 0 win takes the bike controls, others the car controls

#include <cstdint>
#include <optional>
#include <string>

#include "core/LevelHud.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "transport/TransportPlan.h"
#include "transport/TransportSetup.h"

namespace loadspot {

class LoadingPoint : public ModeComponent {
  ENGINE_COMPONENT(LoadingPoint)
 public:
  static constexpr float RayLength = 3.0f;
  static constexpr double HandOverDelay = 1.0;
  static constexpr float GaugeStep = 0.07f;

  void on_frame() override;
  // The hand-over to the level's next vehicle.
  void NextCarSelection();
  // Hides the HUD gauge (an operation of the instant-delivery names).
  void imgfalse();

 protected:
  // The mode's set-up controller (a transport set-up), or nullptr.
  TransportSetup* setup() const { return static_cast<TransportSetup*>(ModeComponent::setup()); }
  // On a win: the set-up's driving controls that go off.
  void stop_controls_on_win(TransportSetup& s, int32_t level);

  // The two delivery forms (Delivery::gauge_fill, Delivery::instant).
  void fill_gauge_over_spot();
  void deliver_at_once();
  // The two hand-overs (ModeVehicle::car, ModeVehicle::bike).
  void hand_over_car(int32_t level, TransportSetup& s);
  void hand_over_bike(int32_t level, TransportSetup& s);

  // False (and nothing happens) while a scene load is pending: a level that is being replaced
  // delivers nothing, so no count is carried into the next scene.
  bool level_in_play() const;
  // What the ray from the detector straight down hits first, or nullopt. The vehicle's own
  // body is not seen.
  std::optional<engine::RayHit> look_down() const;
  // The HUD's gauge (the fill image inside ParkingImage), or nullptr.
  engine::Image* gauge() const;
  void show_gauge(bool shown) const;
  // The level of the HUD, or nullopt.
  std::optional<int32_t> level() const;

  // The marker of the detector's vehicle (its parent) off, the vehicle's rigid body kinematic,
  // the spot's collider disabled.
  void freeze(engine::Collider& spot);
  // Counts the delivery, schedules the hand-over and wins the level when its deliveries are in.
  void count_delivery();

  // Hand-over helpers.
  void retire(int32_t r);
  void bring_in(int32_t b, bool enable_car);
  // The detector of this class in the children of `vehicle`, or nullptr.
  engine::Component* detector_of(engine::Object* vehicle) const;
  static void set_active(engine::Object* o, bool active) {
    if (o) o->set_active(active);
  }
};

}  // namespace loadspot
