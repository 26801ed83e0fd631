#pragma once
// Bullet's side of the physics world, for packages that drive Bullet themselves (the vehicle
// package builds its raycast vehicles on the bodies the world keeps).

#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/physics/physics.h"

namespace engine {

inline btVector3 to_bt(glm::vec3 v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 to_glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion to_bt(glm::quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat to_glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

// The Bullet world (created on first use, brought up to date with the scene).
btDiscreteDynamicsWorld& bullet_world();

// The Bullet body of a rigid body that takes part now, or nullptr. Its transform sits at the
// body's centre of mass. The pointer stays the same for the component's life, so a package may
// keep it next to a handle of the component and compare.
btRigidBody* bullet_body(const RigidBody& body);

// The nearest solid collider between two points, passing through `ignore` (a body's Bullet
// object) and every trigger.
struct SolidHit {
  const btCollisionObject* object = nullptr;
  btRigidBody* body = nullptr;  // what was hit, or Bullet's fixed body for a static collider
  Collider* collider = nullptr;
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  float fraction = 1.0f;  // of the way from `from` to `to`
};
bool bullet_solid_ray(const btVector3& from, const btVector3& to, const btCollisionObject* ignore,
                      SolidHit& out);

}  // namespace engine
