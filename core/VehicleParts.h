#pragma once
// The parts of a vehicle that the game switches, by name: on the root of every vehicle prefab,
// bound there to the prefab's own children. The game says what it switches (the marker, the
// engine sound, ...) instead of reaching children by position. A part the vehicle does not have
// is left unset. An object handed over as a vehicle without this component (a scene may do so)
// has its parts where the game's vehicles keep them by position: the marker is child 0, the car's
// engine sound child 7, a bike's engine sound child 2 and its siren child 3 of child 0, the
// parking bike's rider child 2 of child 0.

#include <cstddef>
#include <initializer_list>

#include "platform/engine/engine.h"

namespace loadspot {

class VehicleParts : public engine::Component {
  ENGINE_COMPONENT(VehicleParts)
 public:
  // Shown while the vehicle is the one the player drives (the arrow above a car, the whole
  // "current vehicle" group of a transport bike, the model of the parking bike).
  engine::ObjectRef marker;
  // The running engine.
  engine::ObjectRef engine_sound;
  // Head and tail lamps, the headlight beam.
  engine::ObjectRef lights;
  // The police siren (the horn on a street bike).
  engine::ObjectRef siren;
  // The rider of a bike.
  engine::ObjectRef rider;
  // Where a level puts the loading point detector.
  engine::ObjectRef detector;

  // The parts of `vehicle` (on its root), or nullptr when it has none; a vehicle without them is
  // reported once.
  static VehicleParts* of(engine::Object* vehicle);
  // The part `member` of `vehicle`; for a vehicle without parts, its child at `by_position`
  // (indices from the vehicle down: {0, 2} is child 2 of child 0), or nullptr.
  static engine::Object* part_of(engine::Object* vehicle, engine::ObjectRef VehicleParts::*member,
                                 std::initializer_list<std::size_t> by_position);
  // The car's engine sound (child 7 by position).
  static engine::Object* engine_sound_of(engine::Object* vehicle) {
    return part_of(vehicle, &VehicleParts::engine_sound, {7});
  }
  // The marker shown while the vehicle is the player's (child 0 by position).
  static engine::Object* marker_of(engine::Object* vehicle) {
    return part_of(vehicle, &VehicleParts::marker, {0});
  }
  // The parking bike's rider (child 2 of child 0 by position).
  static engine::Object* rider_of(engine::Object* vehicle) {
    return part_of(vehicle, &VehicleParts::rider, {0, 2});
  }
};

}  // namespace loadspot
