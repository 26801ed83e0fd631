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
  static const Tuning fun{
      .mass_factor = 1.0f,
      .brake_factor = 1.0f,
      .grip_front = 2.4f,
      .grip_rear = 2.4f,
      .handbrake_grip = 0.65f,
      .steer_speed = 5.0f,
      .steer_at_speed = 0.5f,
      .roll_influence = 0.05f,
      .stiffness_factor = 1.0f,
      .damping = 0.5f,
      .aid = true,
      .slip_correction = 0.2f,
      .spin_correction = 0.25f,
      .downforce = 0.002f,
      .righting = 2.0f,
  };
  static const Tuning simulator{
      .mass_factor = 1.3f,
      .brake_factor = 0.85f,
      .grip_front = 1.0f,
      .grip_rear = 0.95f,
      .handbrake_grip = 0.3f,
      .steer_speed = 1.8f,
      .steer_at_speed = 0.7f,
      .roll_influence = 0.35f,
      .stiffness_factor = 0.8f,
      .damping = 0.35f,
      .aid = false,
      .slip_correction = 0.0f,
      .spin_correction = 0.0f,
      .downforce = 0.0f,
      .righting = 0.0f,
  };
  return h == Handling::fun ? fun : simulator;
}

}  // namespace vehicles
