#pragma once
// The parts of a vehicle that the game switches, by name: on the root of every vehicle prefab,
// bound there to the prefab's own children. The game says what it switches (the marker, the
// engine sound, ...) instead of reaching children by position. A part the vehicle does not have
// is left unset.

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
  static engine::Object* engine_sound_of(engine::Object* vehicle) {
    VehicleParts* p = of(vehicle);
    return p ? p->engine_sound.get() : nullptr;
  }
  static engine::Object* marker_of(engine::Object* vehicle) {
    VehicleParts* p = of(vehicle);
    return p ? p->marker.get() : nullptr;
  }
};

}  // namespace loadspot
