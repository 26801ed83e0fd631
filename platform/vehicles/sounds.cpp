// The vehicles' sounds: the engine following speed and throttle, the tyres' squeal in a slide,
// the crash.

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/vehicles/vehicles.h"

namespace vehicles {

float EngineSound::pitch_at(float speed_fraction, float throttle) const {
  const float s = std::clamp(speed_fraction, 0.0f, 1.0f), t = std::clamp(throttle, 0.0f, 1.0f);
  // Revs climb with the road speed; an open throttle adds a little on top (and at rest).
  return idle_pitch + (top_pitch - idle_pitch) * (0.85f * s + 0.15f * t);
}

float EngineSound::volume_at(float speed_fraction, float throttle) const {
  const float s = std::clamp(speed_fraction, 0.0f, 1.0f), t = std::clamp(throttle, 0.0f, 1.0f);
  return idle_volume + (full_volume - idle_volume) * std::min(1.0f, 0.6f * t + 0.4f * s);
}

void EngineSound::hit(float closing_speed) {
  if (closing_speed < crash_speed) return;
  if (engine::AudioSource* c = crash.get(); c && !c->is_playing()) c->play();
}

void EngineSound::on_late_frame() {
  auto* engine_source = object().get_component<engine::AudioSource>();
  CarDriver* car = object().get_component_in_parent<CarDriver>();
  BikeDriver* bike = car ? nullptr : object().get_component_in_parent<BikeDriver>();
  if (!car && !bike) return;
  const float speed = std::abs(car ? car->speed() : bike->speed());
  const float top = std::max(1.0f, car ? car->max_speed : bike->max_speed);
  const DriveInput in = car ? car->current_input() : bike->current_input();
  const float throttle = std::abs(in.throttle);
  if (engine_source) {
    engine_source->pitch = pitch_at(speed / top, throttle);
    engine_source->volume = volume_at(speed / top, throttle);
  }
  engine::Object& body_object = car ? car->object() : bike->object();
  auto* rb = body_object.get_component<engine::RigidBody>();
  const glm::vec3 velocity = rb ? rb->velocity() : glm::vec3(0.0f);
  // A hit: the body's velocity changed by crash_speed or more within one frame.
  if (has_last_ && engine::runtime().time().delta > 0.0f)
    hit(glm::length(velocity - last_velocity_));
  last_velocity_ = velocity;
  has_last_ = true;
  if (engine::AudioSource* sq = squeal.get()) {
    // Sideways speed of the body: the tyres slide.
    const float sideways = std::abs(glm::dot(velocity, body_object.right()));
    const bool sliding = sideways > slide_speed && speed > 2.0f;
    if (sliding) {
      sq->volume = std::min(1.0f, 0.3f + 0.1f * (sideways - slide_speed));
      if (!sq->is_playing()) sq->play();
    } else if (sq->is_playing()) {
      sq->stop();
    }
  }
  if (bike) {
    if (bike->crashed() && !was_crashed_) hit(crash_speed);
    was_crashed_ = bike->crashed();
  }
}

ENGINE_REGISTER_COMPONENT(EngineSound, t) {
  t.field("idle_pitch", &EngineSound::idle_pitch)
      .field("top_pitch", &EngineSound::top_pitch)
      .field("idle_volume", &EngineSound::idle_volume)
      .field("full_volume", &EngineSound::full_volume)
      .field("squeal", &EngineSound::squeal)
      .field("slide_speed", &EngineSound::slide_speed)
      .field("crash", &EngineSound::crash)
      .field("crash_speed", &EngineSound::crash_speed);
}

}  // namespace vehicles
