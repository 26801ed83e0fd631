#pragma once
// What the loading point detectors of the two transport modes (ParkingPointCollider,
// ParkingPointCollider_Bike) share. A detector sits on a direct child of a vehicle's root; each
// frame it looks 3.0 units straight down for a loading spot (a collider tagged "ParkPoint").
// A delivery freezes the vehicle, counts it in StaticVariable::count, schedules the hand-over
// (NextCarSelection) 1.0 s later and, when the level's deliveries are reached, wins the level.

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

  virtual void NextCarSelection() = 0;

 protected:
  explicit LoadingPoint(const ModeInfo* mode) : ModeComponent(mode) {}

  // The mode's set-up controller (a transport set-up), or nullptr.
  TransportSetup* setup() const { return static_cast<TransportSetup*>(ModeComponent::setup()); }
  // On a win: the set-up's driving controls that go off.
  virtual void stop_controls_on_win(TransportSetup& s, int32_t level) = 0;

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
