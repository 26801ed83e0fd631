#pragma once
// The two handling presets: how each scales a car's own values and which aids it adds.

#include "platform/vehicles/vehicles.h"

namespace vehicles {

struct Tuning {
  float mass_factor;   // times CarDriver::mass
  float brake_factor;  // times CarDriver::brake_force
  float grip_front;    // tyre friction (Bullet's friction slip), times CarDriver::grip
  float grip_rear;
  float handbrake_grip;    // rear grip kept while the handbrake is on
  float steer_speed;       // steering travel per second, lock to lock is 2
  float steer_at_speed;    // share of the steering lock left at top speed
  float roll_influence;    // 0: the body never rolls on its springs, 1: as a real car
  float stiffness_factor;  // times CarDriver::suspension_stiffness
  float damping;           // share of critical damping of the springs
  // Stability aid.
  bool aid;
  float slip_correction;  // share of the sideways slide taken out each step
  float spin_correction;  // share of the yaw beyond what the steering asks taken out each step
  float downforce;        // newtons per kilogram per (m/s)^2
  float righting;         // how hard a tilted car is turned back towards upright
};

// Fun: forgiving. More grip than a real tyre, quick steering, springs that keep the body flat,
// and an aid that takes out slides and spins and presses the car onto the road.
// Simulator: a third heavier, road-tyre grip with the rear lighter than the front, slow steering,
// soft springs that let the body roll, weaker brakes and no aid: pushed too hard it slides.
inline const Tuning& tuning_of(Handling h) {
  static const Tuning fun{1.0f, 1.0f, 2.4f, 2.4f, 0.65f, 5.0f,   0.5f, 0.05f,
                          1.0f, 0.5f, true, 0.2f, 0.25f, 0.002f, 2.0f};
  static const Tuning simulator{1.3f, 0.85f, 1.0f,  0.95f, 0.3f, 1.8f, 0.7f, 0.35f,
                                0.8f, 0.35f, false, 0.0f,  0.0f, 0.0f, 0.0f};
  return h == Handling::fun ? fun : simulator;
}

}  // namespace vehicles
