#include "platform/autopilot/pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <array>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/physics/physics.h"
#include "platform/vehicles/handling.h"

namespace autopilot {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBrake = 3.5f;  // how hard the pilot brakes to stop short of a barrier

glm::vec2 flat(glm::vec3 v) { return {v.x, v.z}; }

float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// How a vehicle is driven: its kind and the numbers the pilot needs.
struct Handling {
  vehicles::CarDriver* car = nullptr;
  vehicles::BikeDriver* bike = nullptr;
  float wheelbase = 2.6f;
  float top = 7.0f;      // the most the pilot drives, metres per second
  float lateral = 2.5f;  // the sideways acceleration it allows in bends
  float decel = 2.2f;    // how hard it plans to brake
};

Handling handling_of(engine::Object& v) {
  Handling h;
  h.car = v.get_component<vehicles::CarDriver>();
  h.bike = v.get_component<vehicles::BikeDriver>();
  if (h.car) {
    float lo = 1e9f, hi = -1e9f;
    for (const auto& w : h.car->wheels)
      if (engine::Object* o = w.get()) {
        lo = std::min(lo, o->local_position().z);
        hi = std::max(hi, o->local_position().z);
      }
    if (hi > lo + 0.5f) h.wheelbase = hi - lo;
    const bool sim = vehicles::VehicleSettings::handling() == vehicles::Handling::simulator;
    h.top = sim ? 6.0f : 8.0f;
    h.lateral = sim ? 1.6f : 2.5f;
    h.decel = sim ? 1.6f : 2.2f;
    if (h.car->keep_upright) h.top = 5.0f;  // the parking bike
  } else if (h.bike) {
    h.wheelbase = h.bike->wheelbase;
    h.top = 7.0f;
    h.lateral = 2.5f;
  }
  return h;
}

float speed_of(const Handling& h) {
  if (h.car) return h.car->speed();
  if (h.bike) return h.bike->speed();
  return 0.0f;
}

// The footprint (ground outline, as points along its edges) of a barrier's trigger when the
// barrier stands at `pos` and `rot` (its own place and turn under its parent).
std::vector<glm::vec2> footprint_at(engine::Object& o, glm::vec3 pos, glm::quat rot) {
  std::vector<glm::vec2> out;
  engine::Collider* c = nullptr;
  for (engine::Collider* k : o.get_components<engine::Collider>())
    if (k->active_and_enabled()) c = k;
  if (!c) return out;
  glm::mat4 m = glm::translate(glm::mat4(1.0f), pos) * glm::mat4_cast(rot) *
                glm::scale(glm::mat4(1.0f), o.local_scale());
  if (engine::Object* parent = o.parent()) m = parent->world_matrix() * m;
  const glm::vec3 half = c->size * 0.5f;
  const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  glm::vec2 w[4];
  for (int k = 0; k < 4; ++k) {
    const glm::vec4 p = m * glm::vec4(c->center + glm::vec3(corners[k].x * half.x, 0.0f, corners[k].y * half.z), 1.0f);
    w[k] = {p.x, p.z};
  }
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 8; ++i) out.push_back(w[k] + (w[(k + 1) % 4] - w[k]) * (static_cast<float>(i) / 8.0f));
  out.push_back((w[0] + w[2]) * 0.5f);
  return out;
}

}  // namespace

const char* inputs_name(Inputs inputs) {
  switch (inputs) {
    case Inputs::keyboard: return "keyboard";
    case Inputs::gamepad: return "gamepad";
    case Inputs::throttle: return "throttle";
  }
  return "keyboard";
}

std::optional<Inputs> inputs_from(const std::string& name) {
  for (Inputs i : {Inputs::keyboard, Inputs::gamepad, Inputs::throttle})
    if (name == inputs_name(i)) return i;
  return std::nullopt;
}

vehicles::DriveInput Pilot::hands(const vehicles::DriveInput& want, float speed) {
  vehicles::DriveInput out;
  if (inputs_ == Inputs::throttle) {
    out.throttle = 1.0f;
    return out;
  }
  // Slowing down is the other direction's key or trigger while the vehicle still rolls; near a
  // standstill it is letting go (the vehicle then holds itself).
  float throttle = want.throttle;
  if (want.brake > 0.0f) {
    throttle = std::fabs(speed) > 0.4f ? (speed > 0.0f ? -want.brake : want.brake) : 0.0f;
  }
  if (inputs_ == Inputs::gamepad) {
    // A stick and two triggers of 8 bits each, the stick with a small dead zone.
    auto bits = [](float x) { return std::round(std::clamp(x, -1.0f, 1.0f) * 127.0f) / 127.0f; };
    const float stick = std::fabs(want.steer) < 0.04f ? 0.0f : want.steer;
    out.steer = bits(stick);
    out.throttle = bits(throttle);
    out.handbrake = want.handbrake;
    return out;
  }
  // Keyboard: a decision every sixth frame (0.1 s); each key full on or off, pulsed so that
  // over a few decisions it gives what was wished for.
  if (++keys_age_ >= 6) {
    keys_age_ = 0;
    auto key = [](float wish, float& owed) {
      owed = std::clamp(owed + wish, -1.5f, 1.5f);
      const float k = owed >= 0.5f ? 1.0f : (owed <= -0.5f ? -1.0f : 0.0f);
      owed -= k;
      return k;
    };
    keys_.throttle = key(std::clamp(throttle, -1.0f, 1.0f), owed_throttle_);
    if (bar_rate_ > 0.0f) {
      // Of the three choices (left, none, right), the one whose bar ends the next tenth of a
      // second nearest to the wish.
      const float wish = std::clamp(want.steer, -1.0f, 1.0f);
      const float step = bar_rate_ / (1.0f + std::fabs(speed) / bar_slows_) / 60.0f;
      float best = 1e9f;
      for (float k : {0.0f, 1.0f, -1.0f}) {
        float b = bar_;
        for (int f = 0; f < 6; ++f) b = k > b ? std::min(k, b + step) : std::max(k, b - step);
        const float miss = std::fabs(b - wish);
        if (miss < best - 1e-4f) best = miss, keys_.steer = k;
      }
      owed_steer_ = 0.0f;
    } else {
      keys_.steer = key(std::clamp(want.steer, -1.0f, 1.0f), owed_steer_);
    }
    keys_.handbrake = want.handbrake;
  }
  out = keys_;
  if (bar_rate_ > 0.0f) {
    const float step = bar_rate_ / (1.0f + std::fabs(speed) / bar_slows_) / 60.0f;
    bar_ = out.steer > bar_ ? std::min(out.steer, bar_ + step) : std::max(out.steer, bar_ - step);
  }
  return out;
}

glm::vec2 Pilot::route_coords(glm::vec2 p, float s_lo, float s_hi) const {
  float best = 1e18f, s_best = -1e9f, d_best = 1e9f;
  for (const Segment& g : segments_) {
    if (g.along + g.len < s_lo || g.along > s_hi) continue;
    const glm::vec2 rel = p - g.a;
    const float t = std::clamp(glm::dot(rel, g.u), 0.0f, g.len);
    const glm::vec2 off = rel - g.u * t;
    const float dist2 = glm::dot(off, off);
    if (dist2 < best) {
      best = dist2;
      s_best = g.along + t;
      d_best = cross2(g.u, rel);
    }
  }
  return {s_best, d_best};
}

void Pilot::find_gates() {
  gates_.clear();
  engine::walk_objects(engine::Walk::active, [&](engine::Object& barrier) {
    if (!barrier.compare_tag("barrier")) return;
    Gate g;
    g.object = engine::ObjectRef(&barrier);
    g.s0 = 1e9f;
    g.s1 = -1e9f;
    gates_.push_back(g);
  });
}

void Pilot::watch_gates(float half_width) {
  const float now = static_cast<float>(frames_) / 60.0f;
  for (Gate& g : gates_) {
    engine::Object* o = g.object.get();
    if (!o || !o->active_in_scene()) continue;
    Gate::Seen seen{now, o->local_position(), o->local_rotation()};
    // How it moves: two opposite corners of its outline on the ground.
    auto pose = [o](const Gate::Seen& x) {
      const std::vector<glm::vec2> f = footprint_at(*o, x.pos, x.rot);
      if (f.size() < 17) return std::array<float, 6>{};
      return std::array<float, 6>{f[0].x, f[0].y, f[16].x, f[16].y, 0.0f, 0.0f};
    };
    if (!g.seen.empty()) {
      const auto a = pose(g.seen.back()), b = pose(seen);
      std::array<float, 6> step{};
      float moved = 0.0f;
      for (int k = 0; k < 6; ++k) step[static_cast<std::size_t>(k)] = b[static_cast<std::size_t>(k)] - a[static_cast<std::size_t>(k)], moved += std::fabs(step[static_cast<std::size_t>(k)]);
      if (moved > 1e-5f) {
        g.moves = true;
        float along = 0.0f;
        for (int k = 0; k < 6; ++k) along += step[static_cast<std::size_t>(k)] * g.last_step[static_cast<std::size_t>(k)];
        // It turned back: one end of its stroke.
        // (A turn after a few frames of steady motion only: not the first twitch as it starts.)
        const bool turned = g.stepped && along < 0.0f;
        g.steady = turned ? 0 : g.steady + 1;
        if (turned && g.steady_before >= 3) g.ends.push_back(g.seen.back().t);
        g.last_step = step;
        g.stepped = true;
        g.steady_before = g.steady;
      }
    }
    g.seen.push_back(seen);
    // The stretch of route it sweeps, as far as seen.
    for (glm::vec2 p : footprint_at(*o, seen.pos, seen.rot)) {
      const glm::vec2 sd = route_coords(p);
      if (std::fabs(sd.y) > half_width + 0.6f) continue;
      g.s0 = std::min(g.s0, sd.x);
      g.s1 = std::max(g.s1, sd.x);
    }
  }
}

bool Pilot::Gate::learned() const { return ends.size() >= 3; }

Pilot::Gate::Seen Pilot::Gate::at(float t) const {
  // Back and forth between the ends of its stroke: a half period from one end to the other, as
  // timed between the ends seen; a later time is folded back onto the last stroke seen.
  const float half = (ends.back() - ends.front()) / static_cast<float>(ends.size() - 1);
  const float e0 = ends[ends.size() - 2];
  const float period = 2.0f * half;
  float phase = std::fmod(t - e0, period);
  if (phase < 0.0f) phase += period;
  const float when = e0 + (phase <= half ? phase : period - phase);
  // The pose seen then (the record holds every frame since the barrier came into view).
  auto it = std::lower_bound(seen.begin(), seen.end(), when, [](const Seen& x, float v) { return x.t < v; });
  if (it == seen.end()) return seen.back();
  return *it;
}

bool Pilot::blocks(const Gate& g, float ahead, float s_lo, float s_hi, float half_width) const {
  engine::Object* o = g.object.get();
  if (!o || !o->active_in_scene()) return false;
  // Not yet watched long enough to know its rhythm: in the way.
  if (!g.learned()) return true;
  const Gate::Seen then = g.at(static_cast<float>(frames_) / 60.0f + ahead);
  for (glm::vec2 p : footprint_at(*o, then.pos, then.rot)) {
    // Only the stretch of route near the body matters.
    const glm::vec2 sd = route_coords(p, s_lo - 3.0f, s_hi + 3.0f);
    if (sd.x >= s_lo && sd.x <= s_hi && std::fabs(sd.y) <= half_width + 0.45f) return true;
  }
  return false;
}

bool Pilot::clear_run(float s_now, float v_now, float accel, float top, float length, float half_width,
                      const std::vector<const Gate*>& gates, float stop_at) const {
  float s = s_now, v = std::max(0.0f, v_now);
  const float step = 0.05f;
  float far = -1e9f;
  for (const Gate* g : gates) far = std::max(far, g->s1);
  for (float t = 0.0f; t < 12.0f; t += step) {
    const float lo = s - length / 2 - 0.6f, hi = s + length / 2 + 0.6f;
    if (lo > far) return true;
    for (const Gate* g : gates)
      if (hi >= g->s0 && lo <= g->s1 && blocks(*g, t, lo, hi, half_width)) return false;
    v = std::min({top, v + accel * step, std::sqrt(2.0f * kBrake * std::max(0.0f, stop_at - (s + length / 2)))});
    s += v * step;
  }
  return true;
}

engine::Object* current_vehicle() {
  if (vehicles::CarDriver* car = vehicles::VehicleSettings::player_vehicle())
    if (car->takes_input()) return &car->object();
  if (vehicles::BikeCamera* cam = vehicles::BikeCamera::current())
    if (vehicles::BikeDriver* bike = cam->bound_driver())
      if (bike->takes_input()) return &bike->object();
  return nullptr;
}

void Pilot::release() { vehicles::DrivingControls::set_pilot(std::nullopt); }

void Pilot::take(engine::Object& v) {
  vehicle_ = engine::ObjectRef(&v);
  route_ = route_for(v);
  path_.clear();
  reverse_.clear();
  seg_ = 1;
  done_ = false;
  stop_timer_ = 0.0f;
  stalled_ = 0.0f;
  best_left_ = 1e9f;
  bar_ = 0.0f;
  traces_.push_back({v.name(), {}});
  if (!route_) return;
  routes_driven_.push_back(*route_);
  path_.push_back(v.position());
  reverse_.push_back(route_->points.front().reverse);
  for (const Waypoint& w : route_->points) {
    path_.push_back(w.at);
    reverse_.push_back(w.reverse);
  }
  // A bay is driven into up to its back part (where it counts), not only to its middle.
  if (route_->end.rfind("Bay", 0) == 0 && path_.size() >= 2) {
    const glm::vec3 last = path_.back(), before = path_[path_.size() - 2];
    const glm::vec3 d = last - before;
    if (glm::length(d) > 1e-3f) path_.back() = last + glm::normalize(d) * 0.4f;
  }
  committed_ = false;
  segments_.clear();
  float along = 0.0f;
  for (std::size_t k = 1; k < path_.size(); ++k) {
    const glm::vec2 a = flat(path_[k - 1]), d = flat(path_[k]) - a;
    const float len = glm::length(d);
    if (len < 1e-4f) continue;
    segments_.push_back({a, d / len, len, along});
    along += len;
  }
  gates_.clear();
  gates_found_ = false;
  taken_frame_ = frames_;
}

void Pilot::step() {
  engine::Object* v = current_vehicle();
  if (v && v != vehicle_.get()) take(*v);
  if (!v) {
    // Between vehicles (a hand-over), or the level is over: hands off.
    vehicles::DrivingControls::set_pilot(vehicles::DriveInput{});
    return;
  }
  const float dt = 1.0f / 60.0f;
  if (frames_++ % 6 == 0 && !traces_.empty()) traces_.back().points.push_back(v->position());
  vehicles::DriveInput want = drive(*v, dt);
  // Pressed against something (a cone knocked into the way) without moving: back off a little,
  // steering the other way, and try again, as a player does (through the same hands).
  if (backing_ > 0.0f) {
    backing_ -= dt;
    want = vehicles::DriveInput{};
    want.throttle = -backing_dir_;
    want.steer = -backing_steer_;
    pushing_ = 0.0f;
  } else if (std::fabs(want.throttle) > 0.5f && std::fabs(last_forward_) < 0.1f && !done_ &&
             inputs_ != Inputs::throttle) {
    pushing_ += dt;
    if (pushing_ > 1.5f) {
      backing_ = 0.8f;
      backing_dir_ = want.throttle > 0.0f ? 1.0f : -1.0f;
      backing_steer_ = want.steer > 0.1f ? 1.0f : (want.steer < -0.1f ? -1.0f : 0.0f);
    }
  } else {
    pushing_ = 0.0f;
  }
  const vehicles::DriveInput k = hands(want, last_forward_);
  vehicles::DrivingControls::set_pilot(k);
}

vehicles::DriveInput Pilot::drive(engine::Object& v, float dt) {
  vehicles::DriveInput in;
  if (!route_ || path_.size() < 2) {
    in.brake = 1.0f;
    return in;
  }
  const Handling h = handling_of(v);
  if (inputs_ == Inputs::keyboard) {
    if (h.car && h.car->keep_upright) {
      bar_rate_ = vehicles::tuning_of(vehicles::VehicleSettings::handling()).steer_speed;
      bar_slows_ = 5.0f;
    } else {
      bar_rate_ = 0.0f;
    }
  }
  // The barriers in view are watched from the start: where they sweep and their rhythm.
  if (!gates_found_) {
    gates_found_ = true;
    find_gates();
  }
  watch_gates(h.bike || (h.car && h.car->keep_upright) ? 0.6f : 1.0f);
  const glm::vec2 p = flat(v.position());
  glm::vec2 fwd = flat(v.forward());
  if (glm::length(fwd) < 1e-3f) fwd = {0.0f, 1.0f};
  fwd = glm::normalize(fwd);
  const float vf = speed_of(h);
  last_forward_ = vf;
  const std::size_t last = path_.size() - 1;

  // The end of the current leg: the next stop (a change of direction or the last waypoint).
  auto leg_end = [&](std::size_t from) {
    std::size_t k = from;
    while (k < last && reverse_[k + 1] == reverse_[k]) ++k;
    return k;
  };
  std::size_t end = leg_end(seg_);
  // Move on past waypoints already reached.
  auto progress = [&](std::size_t k) {
    const glm::vec2 a = flat(path_[k - 1]), b = flat(path_[k]);
    const glm::vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    return len2 < 1e-6f ? 1.0f : glm::dot(p - a, d) / len2;
  };
  while (seg_ < end && (progress(seg_) >= 1.0f || glm::length(flat(path_[seg_]) - p) < 1.2f)) ++seg_;

  const bool backwards = reverse_[seg_];
  const float dir = backwards ? -1.0f : 1.0f;
  const float v_travel = vf * dir;
  // Distance left to the leg's end along the path.
  const glm::vec2 a = flat(path_[seg_ - 1]), b = flat(path_[seg_]);
  float t = std::clamp(progress(seg_), 0.0f, 1.0f);
  glm::vec2 foot = a + (b - a) * t;
  float left = glm::length(b - foot);
  for (std::size_t k = seg_ + 1; k <= end; ++k) left += glm::length(flat(path_[k]) - flat(path_[k - 1]));
  const bool past_end = seg_ == end && progress(seg_) > 1.0f;
  if (seg_ == end) left = glm::dot(b - p, glm::normalize(b - a + glm::vec2(1e-6f)));

  // Progress for the stall check: the whole route left.
  float total_left = left;
  for (std::size_t k = end + 1; k <= last; ++k)
    total_left += glm::length(flat(path_[k]) - flat(path_[k - 1]));
  if (total_left < best_left_ - 0.2f) {
    best_left_ = total_left;
    stalled_ = 0.0f;
  } else if (!done_) {
    stalled_ += dt;
  }

  // At a stop.
  if (done_ || left < 0.25f || past_end) {
    if (end == last) {
      done_ = true;
      stalled_ = 0.0f;
      in.brake = 1.0f;
      in.handbrake = std::fabs(vf) < 0.3f;
      return in;
    }
    // A change of direction: stand still, then take the next leg.
    in.brake = 1.0f;
    if (std::fabs(vf) < 0.15f) {
      stop_timer_ += dt;
      if (stop_timer_ > 0.2f) {
        seg_ = end + 1;
        stop_timer_ = 0.0f;
        best_left_ = 1e9f;
      }
    }
    return in;
  }

  // Steering: pure pursuit on a point a little way along the path (past the leg's end the path
  // goes straight on, so the run into a bay or onto a spot stays straight).
  const float look = route_->end != "Spot" ? std::clamp(1.8f + 0.35f * std::fabs(vf), 1.8f, 5.0f)
                                            : std::clamp(2.2f + 0.5f * std::fabs(vf), 2.2f, 7.0f);
  glm::vec2 target = foot;
  {
    float want = look;
    glm::vec2 from = foot;
    std::size_t k = seg_;
    while (true) {
      const glm::vec2 to = flat(path_[k]);
      const float d = glm::length(to - from);
      if (d >= want) {
        target = from + (to - from) * (want / std::max(d, 1e-6f));
        break;
      }
      want -= d;
      from = to;
      if (k == end) {
        const glm::vec2 prev = flat(path_[k - 1]);
        glm::vec2 on = to - prev;
        on = glm::length(on) > 1e-4f ? glm::normalize(on) : fwd * dir;
        target = to + on * want;
        break;
      }
      ++k;
    }
  }
  const glm::vec2 heading = fwd * dir;
  const glm::vec2 right{heading.y, -heading.x};
  // Cars steer about their rear axle when driving forwards: pursue from there, so that bends
  // are not cut.
  // (The roads to the transporter are wide and kerbed: there the centre follows the line.)
  const bool tight = route_->end != "Spot";
  const glm::vec2 pivot = tight && h.car && !backwards ? p - fwd * (h.wheelbase * 0.5f) : p;
  const glm::vec2 to_target = target - pivot;
  const float dist = std::max(glm::length(to_target), 0.5f);
  const float alpha = std::atan2(glm::dot(to_target, right), glm::dot(to_target, heading));
  const float curvature = 2.0f * std::sin(alpha) / dist;  // > 0: the travel bends to the right
  float steer = 0.0f;
  if (h.car) {
    const auto& tune = vehicles::tuning_of(vehicles::VehicleSettings::handling());
    const float at_speed = std::clamp(std::fabs(vf) / std::max(1.0f, h.car->max_speed), 0.0f, 1.0f);
    const float lock = h.car->max_steer_degrees * kPi / 180.0f *
                       (1.0f + (tune.steer_at_speed - 1.0f) * at_speed);
    steer = std::atan(curvature * h.wheelbase) / std::max(lock, 0.05f) * dir;
  } else if (h.bike) {
    const float roll_in = std::clamp(std::fabs(vf) / 3.0f, 0.3f, 1.0f);
    const float calm = 1.0f - 0.45f * std::clamp(std::fabs(vf) / std::max(1.0f, h.bike->max_speed), 0.0f, 1.0f);
    const float rate = h.bike->turn_rate_degrees * kPi / 180.0f * roll_in * calm;
    steer = std::max(std::fabs(vf), 1.0f) * curvature / std::max(rate, 0.1f);
  }
  in.steer = std::clamp(steer, -1.0f, 1.0f);

  // The speed profile: the top speed, slower where the route bends ahead, and a stop at the
  // leg's end that braking can make.
  float target_speed = h.top;
  {
    float ahead = glm::length(b - p);
    for (std::size_t k = seg_; k < end && ahead < 40.0f; ++k) {
      const glm::vec2 d0 = flat(path_[k]) - flat(path_[k - 1]);
      const glm::vec2 d1 = flat(path_[k + 1]) - flat(path_[k]);
      const float l0 = glm::length(d0), l1 = glm::length(d1);
      if (l0 > 1e-3f && l1 > 1e-3f) {
        const float turn = std::fabs(std::atan2(cross2(d0, d1), glm::dot(d0, d1)));
        const float bend = turn / std::max(0.5f * (l0 + l1), 0.5f);
        if (bend > 1e-3f) {
          const float v_bend = std::sqrt(h.lateral / bend);
          target_speed = std::min(target_speed, std::sqrt(v_bend * v_bend + 2.0f * h.decel * ahead));
        }
      }
      ahead += l1;
    }
    // Ramps and decks: slow on the last metres of a transport route.
    const float stop = std::sqrt(2.0f * h.decel * std::max(0.0f, left - 0.15f));
    target_speed = std::min(target_speed, std::max(stop, left > 0.4f ? 0.7f : 0.35f));
    // Sharp steering wants a slow car.
    target_speed = std::min(target_speed, std::max(1.5f, h.top * (1.0f - 0.6f * std::fabs(in.steer))));
    if (backwards) target_speed = std::min(target_speed, h.car ? std::min(3.0f, h.car->reverse_speed * 0.7f) : 1.5f);
  }
  // Moving barriers ahead: drive on only when the run through them is clear, else wait far
  // enough back for a flying start.
  if (!gates_.empty() && !backwards) {
    const bool bike_like = h.bike || (h.car && h.car->keep_upright);
    const float length = bike_like ? 2.6f : 4.6f;
    const float half_width = bike_like ? 0.6f : 1.0f;
    const float s_now = route_coords(p).x;
    const float accel = accel_;
    std::vector<const Gate*> ahead;
    for (const Gate& g : gates_)
      if (g.moves && g.s0 <= g.s1 && g.s1 + length / 2 + 0.6f > s_now && g.s0 - s_now < 30.0f) ahead.push_back(&g);
    std::sort(ahead.begin(), ahead.end(), [](const Gate* a, const Gate* b) { return a->s0 < b->s0; });
    if (!ahead.empty()) {
      const Gate* next = ahead.front();
      const Gate* after = ahead.size() > 1 ? ahead[1] : nullptr;
      const float front = s_now + length / 2;
      const float front_gap = next->s0 - front;
      // Once the nose is at a barrier the run through it is on: judged again only for the
      // next one.
      if (committed_ && committed_to_ != next->object) committed_ = false;
      auto all_clear = [&](const std::vector<const Gate*>& gates, float stop_at) {
        for (float f : {0.9f, 1.0f, 1.12f})
          if (!clear_run(s_now, std::max(0.0f, v_travel), accel * f, target_speed, length, half_width, gates, stop_at))
            return false;
        return true;
      };
      // Through all of them in one run, or through the next one with room to stop before the
      // one after it.
      // Where to wait for the one after: as far back from it as the room behind allows, for a
      // run-up.
      const float wait_at = after ? std::max(next->s1 + 0.8f + length, after->s0 - 0.6f - 4.0f) : 1e9f;
      // Judged every third frame while standing or far off (the prediction is the costly part
      // of a frame), every frame once moving in on a barrier.
      const bool fresh = plan_age_ >= 2 || plan_for_ != next->object ||
                         (v_travel > 0.5f && front_gap < 8.0f);
      if (fresh) {
        plan_all_ = all_clear(ahead, 1e9f);
        // No room to wait between them: both in one run.
        const bool room = !after || wait_at <= after->s0 - 0.6f;
        plan_next_ = plan_all_ || (room && all_clear({next}, wait_at));
        plan_age_ = 0;
        plan_for_ = next->object;
      } else {
        ++plan_age_;
      }
      const bool through_all = plan_all_;
      const bool through_next = plan_next_;
      bool go = committed_ || through_next;
      if (go && !committed_ && front_gap < 2.0f) {
        committed_ = true;
        committed_to_ = next->object;
      }
      if (go && !through_all && after)
        target_speed = std::min(target_speed, std::sqrt(2.0f * kBrake * std::max(0.0f, wait_at - front)));
      if (!go) {
        const float hold = std::max(0.0f, front_gap - 6.0f);
        target_speed = std::min(target_speed, std::sqrt(2.0f * h.decel * std::max(0.0f, hold - 0.3f)));
        if (hold < 0.5f) target_speed = 0.0f;
      }
      stalled_ = 0.0f;  // waiting for a barrier is not being stuck
    }
  }
  // How hard this vehicle really speeds up under full throttle (for timing the barriers).
  if (last_throttle_ >= 0.99f && v_travel > 0.5f && v_travel < h.top * 0.7f) {
    const float observed = (v_travel - last_speed_) / dt;
    if (observed > 0.5f && observed < 8.0f) accel_ += (observed - accel_) * 0.1f;
  }
  last_speed_ = v_travel;
  const float error = target_speed - v_travel;
  if (target_speed < 0.05f) {
    in.brake = 1.0f;  // waiting
  } else if (v_travel < -0.3f) {
    // Rolling the wrong way (back down a ramp, say): brake by driving the right way.
    in.throttle = dir;
  } else if (error > -0.15f) {
    in.throttle = dir * std::clamp(0.2f + 0.45f * error, 0.0f, 1.0f);
  } else {
    in.brake = std::clamp(-0.5f * error, 0.0f, 1.0f);
  }
  last_throttle_ = in.throttle * dir;
  return in;
}

std::string Pilot::where() const {
  char buf[256];
  engine::Object* v = vehicle_.get();
  if (!v) return "no vehicle under the player's control";
  const glm::vec3 at = v->position();
  std::snprintf(buf, sizeof buf, "%s at (%.1f, %.1f, %.1f), waypoint %zu of %zu%s", v->name().c_str(),
                at.x, at.y, at.z, route_ ? seg_ : 0, route_ ? path_.size() - 1 : 0,
                route_ ? (done_ ? ", at the route's end" : "") : ", no route in the scene");
  return buf;
}

}  // namespace autopilot
