// The car controller: Bullet's raycast vehicle on the rigid body the physics world keeps.

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/physics/bullet.h"
#include "platform/vehicles/handling.h"
#include "platform/vehicles/vehicles.h"

namespace vehicles {

namespace {

// Turns driver input into steering, engine force and brakes on a Bullet raycast vehicle, one fixed
// step at a time. on_create records where the wheel objects sit in the car's frame; on_fixed_frame
// builds the vehicle from those poses, tunes it for the handling preset, applies the input, steps
// it and then writes the wheel poses back. Rig carries what these steps share. A thrown rider
// closes takes_input until upright_reset opens it again. The last part registers the fields of
// CarDriver and VehicleSettings under their names.
constexpr float gravity = 9.81f;
constexpr float pi = 3.14159265358979f;

// Wheel rays see solid colliders only and pass through the car's own body.
class WheelRays : public btVehicleRaycaster {
 public:
  // Must be the chassis of the current vehicle; on_fixed_frame sets it on each rebuild, before the
  // vehicle casts a ray.
  const btCollisionObject* self = nullptr;
  // Bullet counts a wheel as touching ground when this returns a non-null pointer, and takes the
  // suspension length from m_distFraction. A miss returns null and leaves result as it was.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    engine::SolidHit hit;
    if (!engine::bullet_solid_ray(from, to, self, hit)) return nullptr;
    result.m_hitPointInWorld = hit.point;
    result.m_hitNormalInWorld = hit.normal;
    result.m_distFraction = hit.fraction;
    return hit.body;
  }
};

float approach(float value, float target, float step) {
  if (value < target) return std::min(target, value + step);
  return std::max(target, value - step);
}

}  // namespace

// wheel_objects, rest_position, rest_rotation and driven share one index with Bullet's wheels, so
// they must keep equal lengths. The vehicle keeps a pointer to rays; as it is declared after rays,
// it is destroyed first.
struct CarDriver::Rig {
  engine::Handle<engine::RigidBody> body;
  // Compared with the body's current Bullet object on each step, to notice when that has been
  // replaced.
  btRigidBody* chassis = nullptr;
  WheelRays rays;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<engine::ObjectRef> wheel_objects;
  std::vector<glm::vec3> rest_position;  // in the car's frame, as the prefab placed them
  std::vector<glm::quat> rest_rotation;
  std::vector<bool> driven;
  bool rest_known = false;
  // Cleared by a rebuild, because freshly added wheels still need the preset's suspension values.
  bool tuned = false;
  int on_ground = 0;  // wheels in contact after the last update
  Handling tuned_for = Handling::fun;
  // Distance between the foremost and rearmost wheel; the default stays when the car lists no
  // wheels.
  float wheelbase = 2.6f;
};

// Defined below Rig because destroying what rig_ owns needs the complete type.
CarDriver::CarDriver() = default;
CarDriver::~CarDriver() = default;

void CarDriver::on_create() {
  rig_ = std::make_unique<Rig>();
  // Where the wheels sit in the car, before anything moves them.
  engine::Object& o = object();
  // The inverse rotation takes world offsets into the car's frame, so the recorded poses hold
  // wherever the car stands when it is created.
  glm::quat inv = glm::inverse(o.rotation());
  glm::vec3 origin = o.position();
  // Start values beyond any real wheel position, so the first wheel replaces both.
  float front = -1e9f, rear = 1e9f;
  for (const auto& w : wheels) {
    engine::Object* wo = w.get();
    rig_->wheel_objects.push_back(w);
    // A missing wheel object still gets an entry, at the car's origin and unrotated, to keep the
    // lists aligned by index.
    glm::vec3 p = wo ? inv * (wo->position() - origin) : glm::vec3(0.0f);
    rig_->rest_position.push_back(p);
    rig_->rest_rotation.push_back(wo ? inv * wo->rotation() : glm::quat(1, 0, 0, 0));
    front = std::max(front, p.z);
    rear = std::min(rear, p.z);
  }
  // Wheels at z 1.3 and -1.2 give 2.5. The floor of 0.5 covers a single wheel, where front equals
  // rear, since the stability aid divides by this value.
  if (!wheels.empty()) rig_->wheelbase = std::max(0.5f, front - rear);
  rig_->rest_known = true;
}

// The engine force stays stored in Bullet's wheels until overwritten, so it is cleared here. The
// vehicle itself is kept, and enabling the car again goes on with it.
void CarDriver::on_disable() {
  applied_ = DriveInput{};
  if (rig_ && rig_->vehicle) {
    for (int i = 0; i < rig_->vehicle->getNumWheels(); ++i)
      rig_->vehicle->applyEngineForce(0.0f, i);
  }
}

// The vehicle points at the chassis, so it goes now and does not wait for the destructor. Methods
// that use rig_->vehicle check it for null.
void CarDriver::on_destroy() {
  if (rig_) rig_->vehicle.reset();
}

// An active DrivingControls object for cars is required even for held input, because
// on_fixed_frame looks at held_input only after this returns true.
bool CarDriver::takes_input() const {
  return player_control && !thrown_ && active_and_enabled() &&
         DrivingControls::active(false) != nullptr;
}

// Acts once per fall: thrown_ stays set until upright_reset. Meanwhile the car takes no input,
// brakes to rest and gets no balancing.
void CarDriver::throw_rider() {
  if (thrown_) return;
  thrown_ = true;
  if (auto* rider = object().get_component_in_children<RiderAnimation>(true)) rider->throw_off();
}

// Measures the closing speed along the contact normal, so scraping along a wall hardly counts. A
// relative velocity of (0, 0, -8) against the normal (0, 0, 1) gives 8. A crash_speed of zero or
// less turns crashes off.
void CarDriver::on_collision_begin(const engine::Collision& c) {
  if (!keep_upright || crash_speed <= 0.0f || thrown_) return;
  if (-glm::dot(c.relative_velocity, c.normal) >= crash_speed) throw_rider();
}

DriveInput CarDriver::current_input() const { return applied_; }
float CarDriver::overturned_time() const { return overturned_; }
int CarDriver::gear() const { return gear_; }

// Signed: negative when rolling backwards, and sideways sliding adds nothing. It reads the
// RigidBody, so it works before the vehicle is built.
float CarDriver::speed() const {
  auto* rb = object().get_component<engine::RigidBody>();
  if (!rb) return 0.0f;
  return glm::dot(rb->velocity(), object().forward());
}

// The count dates from the last vehicle update, so a sleeping or frozen car keeps its old number.
int CarDriver::wheels_on_ground() const { return rig_ ? rig_->on_ground : 0; }

float CarDriver::steer_degrees() const {
  if (!rig_ || !rig_->vehicle || rig_->vehicle->getNumWheels() == 0) return 0.0f;
  return rig_->vehicle->getSteeringValue(0) * 180.0f / pi;
}

// Keeps only the heading, so pitch and roll are dropped. Runs from the overturn timer in
// on_fixed_frame and as a registered operation, and is the one place here that puts a thrown rider
// back.
void CarDriver::upright_reset() {
  engine::Object& o = object();
  glm::vec3 f = o.forward();
  f.y = 0.0f;
  if (glm::length(f) < 1e-3f) {
    // Standing on its nose or tail: the roof shows the way it faced.
    f = o.up() * (o.forward().y > 0.0f ? 1.0f : -1.0f);
    f.y = 0.0f;
  }
  // The angle runs from +z towards +x: a direction of (1, 0, 0) gives 90 degrees. With no
  // horizontal part left the heading falls back to 0.
  float yaw = glm::length(f) < 1e-3f ? 0.0f : std::atan2(f.x, f.z) * 180.0f / pi;
  engine::physics_place(o, o.position() + glm::vec3(0.0f, 3.0f, 0.0f), yaw);
  overturned_ = 0.0f;
  steer_ = 0.0f;
  if (rig_ && rig_->vehicle) rig_->vehicle->resetSuspension();
  if (thrown_) {
    thrown_ = false;
    if (auto* rider = o.get_component_in_children<RiderAnimation>(true)) rider->get_up();
  }
}

// Runs once per physics step, and the order matters: build, tune, input, forces, vehicle update,
// aids, wheel poses. The early returns for a missing, frozen or sleeping body leave the wheel
// objects where they were.
void CarDriver::on_fixed_frame() {
  if (!rig_) return;
  auto* rb = object().get_component<engine::RigidBody>();
  if (!rb) {
    // warned_ keeps this to one message, where otherwise one would come on each step.
    if (!warned_)
      engine::log().warning(std::string(engine::Log::engine_prefix) + "CarDriver on " +
                            object().path() +
                            ": no RigidBody on the object; the car does not drive");
    warned_ = true;
    return;
  }
  const Handling preset = VehicleSettings::handling();
  const Tuning& tune = tuning_of(preset);
  // Written on each step so that a new preset or a changed mass field gets through. The floor of 1
  // rules out a zero or negative mass.
  rb->mass = std::max(1.0f, mass * tune.mass_factor);

  btRigidBody* chassis = engine::bullet_body(*rb);
  Rig& rig = *rig_;
  if (!chassis) {
    applied_ = DriveInput{};
    return;
  }
  // The vehicle holds a raw pointer to its chassis, so a replaced Bullet body needs a new vehicle.
  // The handle is compared too, since a new body could sit at the old address.
  if (chassis != rig.chassis || !(rig.body == rb) || !rig.vehicle) {
    // (Re)build the raycast vehicle on this body.
    rig.body = rb;
    rig.chassis = chassis;
    rig.rays.self = chassis;
    rig.vehicle = std::make_unique<btRaycastVehicle>(rig.tuning, chassis, &rig.rays);
    // Axis indices for right, up and forward: x, y and z. The basis columns read further down rely
    // on the same order.
    rig.vehicle->setCoordinateSystem(0, 1, 2);
    glm::vec3 com = rb->center_of_mass;
    std::size_t n = rig.wheel_objects.size();
    rig.driven.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
      // The first half of the list counts as front, rounded up: 2 of 4, 2 of 3, 1 of 2. The wheels
      // must therefore be listed front first; the tuning and the drive loop use the same split.
      bool front = i < (n + 1) / 2;
      rig.driven[i] = drive == "all" || (drive == "front" ? front : !front);
      // Bullet's body origin is the centre of mass, so wheel positions are taken relative to it.
      // These points are provisional: clearing tuned below makes the tuning block set them again
      // with the suspension offset.
      btVector3 cp = engine::to_bt(rig.rest_position[i] - com);
      rig.vehicle->addWheel(cp, btVector3(0, -1, 0), btVector3(-1, 0, 0), suspension_length,
                            wheel_radius, rig.tuning, static_cast<int32_t>(i) < steered_wheels);
    }
    rig.tuned = false;
    // Lower than Bullet's defaults, so a slowly creeping car is not put to sleep while it still
    // rolls.
    chassis->setSleepingThresholds(0.2f, 0.2f);
  }
  btRaycastVehicle& v = *rig.vehicle;
  const int n = v.getNumWheels();
  const float car_mass = rb->mass;
  // Runs after a rebuild or a change of preset. Suspension fields changed at other times wait for
  // the next such run, while grip is set again on each step below.
  if (!rig.tuned || rig.tuned_for != preset) {
    float k = std::max(1.0f, suspension_stiffness * tune.stiffness_factor);
    // Bullet multiplies spring and damper forces by the chassis mass, so critical damping is 2 *
    // sqrt(k) with no mass in it. With k = 25 it is 10, and a damping of 0.5 gives 4 for
    // compression and 5 for relaxation. The sag is then 9.81 / 100, about 0.1, a quarter of the
    // weight on each of four springs.
    float critical = 2.0f * std::sqrt(k);
    // The wheel objects mark where the wheels sit with the car's weight on them.
    float sag = std::min(gravity / (4.0f * k), suspension_length * 0.8f);
    for (int i = 0; i < n; ++i) {
      btWheelInfo& w = v.getWheelInfo(i);
      bool front = i < (n + 1) / 2;
      // The spring's upper end goes above the wheel's rest position by the loaded spring length.
      // With a length of 0.3 and a sag of 0.1 it sits 0.2 higher, so the loaded wheel settles back
      // at the rest position.
      w.m_chassisConnectionPointCS =
          engine::to_bt(rig.rest_position[static_cast<std::size_t>(i)] - rb->center_of_mass) +
          btVector3(0, suspension_length - sag, 0);
      w.m_suspensionRestLength1 = suspension_length;
      // Bullet takes this one in centimetres, hence the factor of 100.
      w.m_maxSuspensionTravelCm = suspension_length * 100.0f;
      w.m_suspensionStiffness = k;
      w.m_wheelsDampingCompression = critical * tune.damping * 0.8f;
      w.m_wheelsDampingRelaxation = critical * tune.damping;
      w.m_frictionSlip = grip * (front ? tune.grip_front : tune.grip_rear);
      w.m_rollInfluence = tune.roll_influence;
      // Caps one wheel's force at four times the car's weight, which limits the kick from a hard
      // landing.
      w.m_maxSuspensionForce = car_mass * gravity * 4.0f;
    }
    rig.tuned = true;
    rig.tuned_for = preset;
  }

  // The input of this step.
  DriveInput in;
  // Held input comes before the player's controls. A car that is neither held nor the player's
  // vehicle keeps a zero input.
  if (takes_input()) {
    if (holding) {
      in = held_input;
    } else if (VehicleSettings::player_vehicle() == this) {
      if (DrivingControls* controls = DrivingControls::active(false)) in = controls->read();
    }
  }
  // Held input may arrive out of range, so the limits are applied here, before applied_ is stored
  // and any force is worked out.
  in.throttle = std::clamp(in.throttle, -1.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  applied_ = in;

  if (chassis->isStaticOrKinematicObject()) {
    // Frozen (delivered, parked): nothing drives it.
    steer_ = 0.0f;
    gear_ = 0;
    return;
  }

  const float dt = engine::runtime().time().fixed_delta;
  const btMatrix3x3& basis = chassis->getWorldTransform().getBasis();
  const btVector3 right = basis.getColumn(0), up = basis.getColumn(1), fwd = basis.getColumn(2);
  const btVector3 velocity = chassis->getLinearVelocity();
  const float fwd_speed = velocity.dot(fwd);
  const bool controlled = takes_input();

  // Steering follows the input at the preset's speed; less lock at speed. A two-wheeler's bar
  // turns slower the faster it goes, and never further than its tyres hold leaned over.
  const float steer_rate =
      keep_upright ? tune.steer_speed / (1.0f + std::abs(fwd_speed) / 5.0f) : tune.steer_speed;
  // steer_ is a share of full lock from -1 to 1. At a rate of 4 and a step of 0.02 it moves 0.08,
  // so full lock takes 13 steps. A two-wheeler at speed 10 turns at a third of the rate.
  steer_ = approach(steer_, in.steer, steer_rate * dt);
  float lock = max_steer_degrees * pi / 180.0f;
  // Blends from full lock at rest to steer_at_speed at max_speed. With steer_at_speed 0.4 and half
  // of max_speed, the factor is 1 - 0.6 * 0.5 = 0.7. The floor of 1 keeps a max_speed of zero from
  // dividing.
  float at_speed = std::clamp(std::abs(fwd_speed) / std::max(1.0f, max_speed), 0.0f, 1.0f);
  float angle = steer_ * lock * (1.0f + (tune.steer_at_speed - 1.0f) * at_speed);
  // Cornering needs a sideways acceleration of speed squared * tan(angle) / wheelbase, and a 40
  // degree lean balances 0.84 of gravity. At speed 10 with a wheelbase of 1.4 the limit is
  // atan(0.115), about 6.6 degrees. Below speed 1 the limit is skipped, as the division would run
  // towards zero.
  if (keep_upright && std::abs(fwd_speed) > 1.0f) {
    constexpr float kLeanHeld = 0.84f;  // tan of 40 degrees of lean
    const float held = std::atan(kLeanHeld * gravity * rig.wheelbase / (fwd_speed * fwd_speed));
    angle = std::clamp(angle, -held, held);
  }

  // Engine and brakes.
  float engine = 0.0f, brake = 0.0f;
  const float full_brake = brake_force * tune.brake_factor;
  if (!controlled) {
    brake = full_brake;  // nobody drives: brake to rest and hold
  } else {
    // Throttle against the motion brakes first and drives once the car is slower than 1 that way.
    // Beyond max_speed the engine simply stops pushing. Throttle within 0.05 of zero counts as
    // released.
    if (in.throttle > 0.05f) {
      if (fwd_speed < -1.0f) {
        brake = full_brake * in.throttle;
      } else if (fwd_speed < max_speed) {
        engine = engine_force * in.throttle;
      }
    } else if (in.throttle < -0.05f) {
      if (fwd_speed > 1.0f) {
        brake = full_brake * -in.throttle;
      } else if (fwd_speed > -reverse_speed) {
        // Throttle is negative here, so the force is too; reverse gets 60 percent of the forward
        // force.
        engine = engine_force * 0.6f * in.throttle;
      }
    }
    // The brake beats the throttle: the stronger brake value wins and the engine is cut.
    if (in.brake > 0.0f) {
      brake = std::max(brake, full_brake * in.brake);
      engine = 0.0f;
    }
    // Below speed 0.3 the full brake holds the car, for example on a slope; above it 3 percent of
    // the brake slows it gently.
    if (std::abs(in.throttle) <= 0.05f && in.brake <= 0.0f) {
      // Rolling: a little resistance, and held still once stopped.
      brake = std::abs(fwd_speed) < 0.3f ? full_brake : full_brake * 0.03f;
    }
  }
  // The engine's direction decides first, so the gear is right before the car moves. Without
  // engine force the motion decides, and speeds within 0.5 of zero give 0.
  if (engine != 0.0f) {
    gear_ = engine > 0.0f ? 1 : -1;
  } else {
    gear_ = fwd_speed > 0.5f ? 1 : (fwd_speed < -0.5f ? -1 : 0);
  }
  // The engine force is shared out: 4000 over two driven wheels puts 2000 on each. With no driven
  // wheel nothing is applied.
  int driven = static_cast<int>(std::count(rig.driven.begin(), rig.driven.end(), true));
  for (int i = 0; i < n; ++i) {
    bool front = i < (n + 1) / 2;
    btWheelInfo& w = v.getWheelInfo(i);
    if (i < steered_wheels) v.setSteeringValue(angle, i);
    bool is_driven = rig.driven[static_cast<std::size_t>(i)];
    v.applyEngineForce(is_driven && driven > 0 ? engine / static_cast<float>(driven) : 0.0f, i);
    float b = brake;
    // Worked out afresh on each step, so the grip returns as soon as the handbrake is released.
    float slip = grip * (front ? tune.grip_front : tune.grip_rear);
    if (controlled && in.handbrake && !front) {
      b = std::max(b, full_brake);
      slip *= tune.handbrake_grip;
      v.applyEngineForce(0.0f, i);
    }
    // Driven wheels run unbraked while the engine pushes, except rear wheels under the handbrake.
    // A front-driven car can thus pull against its braked rear wheels.
    v.setBrake(engine != 0.0f && is_driven && !(in.handbrake && !front) ? 0.0f : b, i);
    w.m_frictionSlip = slip;
  }

  // Both limits are squared, so 0.01 stands for a speed of 0.1.
  bool moving = velocity.length2() > 0.01f || chassis->getAngularVelocity().length2() > 0.01f;
  // Forces stored in the wheels do not wake a sleeping body, so throttle or steering has to
  // activate it explicitly.
  if (engine != 0.0f || (controlled && std::abs(in.steer) > 0.0f)) chassis->activate(true);
  if (!chassis->isActive() && !moving) return;  // asleep at rest

  // Casts the wheel rays and applies suspension and friction, so the contact flags counted below
  // belong to this step.
  v.updateVehicle(dt);
  int on_ground = 0;
  for (int i = 0; i < n; ++i)
    if (v.getWheelInfo(i).m_raycastInfo.m_isInContact) ++on_ground;
  rig.on_ground = on_ground;

  // Aids: the fun preset's stability aid, and the two-wheeler's balance.
  const btVector3 world_up(0, 1, 0);
  const btVector3 w = chassis->getAngularVelocity();
  // Needs two wheels on the ground, so a car in the air flies freely.
  if (tune.aid && on_ground >= 2) {
    // Static and kinematic bodies have returned above, so the inverse mass is not zero here.
    float m = 1.0f / chassis->getInvMass();
    btVector3 vel = chassis->getLinearVelocity();
    // Takes away a share of the sideways speed: at 2 with a slip_correction of 0.1, this step
    // removes 0.2.
    chassis->applyCentralImpulse(-right * (vel.dot(right) * m * tune.slip_correction));
    // The turn rate the steered wheels ask for: speed 10, angle 0.1 and wheelbase 2.6 give about
    // 0.39 radians per second. Once the real rate is off by more than 0.2, a share of the whole
    // difference is removed.
    float wanted = fwd_speed * std::tan(angle) / rig.wheelbase;
    float yaw = w.dot(up);
    float excess = yaw - wanted;
    if (std::abs(excess) > 0.2f)
      chassis->setAngularVelocity(chassis->getAngularVelocity() -
                                  up * (excess * tune.spin_correction));
    chassis->applyCentralForce(-up * (tune.downforce * m * fwd_speed * fwd_speed));
  }
  // The clamp matters because rounding can push the dot product just past 1, where acos gives NaN.
  // Throwing the rider before balanced is worked out stops the balancing in this same step.
  if (keep_upright && fall_tilt_degrees > 0.0f &&
      std::acos(std::clamp(up.dot(world_up), -1.0f, 1.0f)) * 180.0f / pi > fall_tilt_degrees)
    throw_rider();
  const bool balanced = keep_upright && !thrown_;
  float righting = balanced ? 10.0f : (keep_upright ? 0.0f : tune.righting);
  // Tilted beyond about 78 degrees, the car is no longer rolled back and is left to the overturn
  // timer.
  if (righting > 0.0f && up.dot(world_up) > 0.2f) {
    // Roll back towards upright about the car's own forward axis.
    float roll = std::asin(std::clamp(up.cross(world_up).dot(fwd), -1.0f, 1.0f));
    // The share of the gap between wanted and current roll rate that one step closes. A balanced
    // two-wheeler with roll 0.2 wants a rate of 2; starting from 0 it gains 1 in this step. Cars
    // keep up to 0.12 radians of roll, so normal body lean stays.
    float strength = balanced ? 0.5f : (on_ground >= 2 ? 0.1f : 0.05f);
    if (balanced || std::abs(roll) > 0.12f) {
      btVector3 now = chassis->getAngularVelocity();
      float current = now.dot(fwd);
      chassis->setAngularVelocity(now + fwd * ((roll * righting - current) * strength));
    }
  }

  // Lying on its side or roof for long enough: back on its wheels.
  if (up.dot(world_up) < 0.3f && on_ground < 2) {
    overturned_ += dt;
    if (overturned_ >= overturn_reset_seconds) upright_reset();
  } else {
    overturned_ = 0.0f;
  }

  // The wheel objects follow their wheels.
  for (int i = 0; i < n; ++i) {
    engine::Object* wo = rig.wheel_objects[static_cast<std::size_t>(i)].get();
    if (!wo) continue;
    v.updateWheelTransform(i, false);
    const btTransform& t = v.getWheelInfo(i).m_worldTransform;
    wo->set_position(engine::to_glm(t.getOrigin()));
    // Bullet's wheel rotation includes steering and spin; the rest rotation goes on the right, so
    // the model keeps the orientation it had in the car.
    wo->set_rotation(engine::to_glm(t.getRotation()) *
                     rig.rest_rotation[static_cast<std::size_t>(i)]);
  }
}

// ---------------------------------------------------------------------------------------------

void VehicleSettings::set_player_vehicle(CarDriver* car) { player = car; }
CarDriver* VehicleSettings::player_vehicle() { return player.get(); }
// Cars compare the preset with the one they were tuned for, so they take up a change in their next
// fixed step.
void VehicleSettings::set_handling(Handling h) { preset = h; }
Handling VehicleSettings::handling() { return preset; }

namespace {

// A text field that takes only some words: a scene with another gets a message naming it.
template <typename C>
engine::FieldInfo word_field(std::string name, std::string C::*member,
                             std::vector<std::string> words) {
  engine::FieldInfo f;
  f.name = std::move(name);
  f.kind = [] { return std::string("a text"); };
  // An empty result means the word is allowed. Otherwise the text lists the choices, as in:
  // unknown value "x" (front, rear, all). The words are captured by copy because the field
  // outlives this call.
  auto check = [words](const std::string& s) -> std::string {
    if (std::find(words.begin(), words.end(), s) != words.end()) return {};
    std::string list;
    for (const auto& w : words) list += (list.empty() ? "" : ", ") + w;
    return "unknown value \"" + s + "\" (" + list + ")";
  };
  f.get = [member](const engine::Component* c) {
    return engine::Value::text(static_cast<const C*>(c)->*member);
  };
  f.set = [member, check](engine::Component* c, const engine::Value& v) -> std::string {
    if (v.kind != engine::Value::Kind::text) return "expected a text, found " + v.describe();
    if (std::string err = check(v.s); !err.empty()) return err;
    static_cast<C*>(c)->*member = v.s;
    return {};
  };
  // Loading reports a bad value by throwing, where set returns the message. Both check before
  // writing, so a refused value leaves the member unchanged.
  f.from_json = [member, check](engine::Component* c, const nlohmann::json& j,
                                engine::LoadContext&) {
    if (!j.is_string()) throw engine::FieldError("expected a text, found " + engine::json_kind(j));
    if (std::string err = check(j.get<std::string>()); !err.empty()) throw engine::FieldError(err);
    static_cast<C*>(c)->*member = j.get<std::string>();
  };
  return f;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(CarDriver, t) {
  t.field("player_control", &CarDriver::player_control)
      .field("mass", &CarDriver::mass)
      .field("engine_force", &CarDriver::engine_force)
      .field("brake_force", &CarDriver::brake_force)
      .field("max_steer_degrees", &CarDriver::max_steer_degrees)
      .field("max_speed", &CarDriver::max_speed)
      .field("reverse_speed", &CarDriver::reverse_speed)
      .field("overturn_reset_seconds", &CarDriver::overturn_reset_seconds)
      .field("wheels", &CarDriver::wheels)
      .field("steered_wheels", &CarDriver::steered_wheels)
      .raw_field(word_field<CarDriver>("drive", &CarDriver::drive, {"front", "rear", "all"}))
      .field("wheel_radius", &CarDriver::wheel_radius)
      .field("suspension_length", &CarDriver::suspension_length)
      .field("suspension_stiffness", &CarDriver::suspension_stiffness)
      .field("grip", &CarDriver::grip)
      .field("keep_upright", &CarDriver::keep_upright)
      .field("crash_speed", &CarDriver::crash_speed)
      .field("fall_tilt_degrees", &CarDriver::fall_tilt_degrees)
      .property("gear", &CarDriver::gear)
      .property("speed", &CarDriver::speed)
      .property("thrown", &CarDriver::thrown)
      .property("steer_degrees", &CarDriver::steer_degrees)
      .op("upright_reset", &CarDriver::upright_reset);
}

ENGINE_REGISTER(VehicleSettings, t) {
  t.static_field("player_vehicle", &VehicleSettings::player);
  engine::FieldInfo f;
  f.name = "handling";
  f.kind = [] { return std::string("a text (fun or simulator)"); };
  f.is_static = true;
  f.get = [](const engine::Component*) {
    return engine::Value::text(VehicleSettings::preset == Handling::fun ? "fun" : "simulator");
  };
  f.set = [](engine::Component*, const engine::Value& v) -> std::string {
    if (v.kind == engine::Value::Kind::text && (v.s == "fun" || v.s == "simulator")) {
      VehicleSettings::preset = v.s == "fun" ? Handling::fun : Handling::simulator;
      return {};
    }
    return "expected \"fun\" or \"simulator\", found " + v.describe();
  };
  // Taken at registration, so reset brings back the preset in force then.
  Handling initial = VehicleSettings::preset;
  f.reset = [initial] { VehicleSettings::preset = initial; };
  t.raw_field(std::move(f));
  // The view the cameras take now: chase, top or inside (read by scenarios; the game sets it).
  engine::FieldInfo v;
  v.name = "view";
  v.kind = [] { return std::string("a text (chase, top or inside)"); };
  v.is_static = true;
  v.get = [](const engine::Component*) {
    switch (VehicleSettings::view) {
      case View::top: return engine::Value::text("top");
      case View::inside: return engine::Value::text("inside");
      case View::chase: break;
    }
    return engine::Value::text("chase");
  };
  v.set = [](engine::Component*, const engine::Value& x) -> std::string {
    if (x.kind == engine::Value::Kind::text) {
      if (x.s == "chase") VehicleSettings::view = View::chase;
      else if (x.s == "top") VehicleSettings::view = View::top;
      else if (x.s == "inside") VehicleSettings::view = View::inside;
      else return "expected \"chase\", \"top\" or \"inside\", found " + x.describe();
      return {};
    }
    return "expected \"chase\", \"top\" or \"inside\", found " + x.describe();
  };
  // Unlike handling, this resets to a fixed view.
  v.reset = [] { VehicleSettings::view = View::chase; };
  t.raw_field(std::move(v));
}

}  // namespace vehicles
