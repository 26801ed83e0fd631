#pragma once
// The physics world: Bullet behind the engine's colliders and rigid bodies.
//
// It takes part in the frame as a FrameHook: each fixed step (50 Hz of scaled time, after the
// components' fixed steps) it brings Bullet up to date with the scene, steps it, writes the
// bodies' poses back to their objects and delivers the trigger and collision events of that
// step (collider.h says who hears them).
//
// What takes part: colliders that are enabled on objects active in the scene; rigid bodies that
// are enabled on such objects. The solid colliders on a rigid body's object and below it (down
// to the next rigid body) make up that body; trigger colliders there move with it. Colliders
// without a rigid body are static. A collider whose rigid body does not take part takes no part
// either.
//
// Events, derived from Bullet's contacts after each step:
//   trigger enter / exit   a pair with at least one trigger starts / stops overlapping; both
//                          sides hear it, each with the other collider.
//   collision begin        two solid colliders, at least one on a moving (non-kinematic) body,
//                          start touching; both sides hear it. No event while they stay in touch.
// A collider that leaves the world (disabled, its object switched off or destroyed) leaves its
// pairs silently: no exit follows. Enabled again while still overlapping, it enters again.
// Static colliders never pair with each other.
//
// Objects moved by code are followed: a body is put where its object now is (velocity kept),
// a kinematic body is moved there, a static collider follows its object.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "platform/engine/physics/collider.h"
#include "platform/engine/runtime.h"

namespace engine {

struct RayHit {
  Collider* collider = nullptr;
  Object* object = nullptr;  // the hit collider's object
  std::string tag;           // that object's tag
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

struct RayFilter {
  bool triggers = true;               // trigger volumes count as hits
  const RigidBody* ignore = nullptr;  // passes through this body and the triggers it carries
};

// The nearest collider along the ray within max_distance of `origin`. Trigger volumes count;
// disabled colliders and inactive objects do not, nor does a collider the ray starts inside
// (for a static triangle mesh: the ray sees only the faces that face it). A zero direction or
// a length that is not positive hits nothing.
std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                              const RayFilter& filter = {});

// Moves the object to `position` (facing `yaw_degrees` about the vertical when given, else
// keeping its rotation), moves its rigid bodies with it and stops them.
void physics_place(Object& o, glm::vec3 position, std::optional<float> yaw_degrees = std::nullopt);
// The same with a full rotation.
void physics_place(Object& o, glm::vec3 position, glm::quat rotation);

class PhysicsWorld : public FrameHook {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity() const { return gravity_; }
  void set_gravity(glm::vec3 g);

  // Brings Bullet up to date with the scene now (the world does this itself before each step
  // and each ray cast). Creates the Bullet world on first use.
  void sync();
  uint64_t steps() const { return steps_; }
  // What takes part now (after the last sync).
  std::size_t body_count() const;
  std::size_t collider_count() const;

  // A collider or rigid body changed in a way the world must rebuild for (collider.cpp calls it).
  void notify(const Component& c);

  void fixed_step(float dt) override;
  void object_teleported(Object& o) override;
  void component_destroyed(Component& c) override;
  void reset() override;

  struct State;
  State& state();  // Bullet's side, for the vehicle package (physics/bullet.h)

 private:
  State* state_ = nullptr;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  uint64_t steps_ = 0;
};

// The process's physics world, hooked into the runtime when the program starts.
PhysicsWorld& physics();

}  // namespace engine
