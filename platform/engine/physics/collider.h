#pragma once
// Colliders, rigid bodies and the events they raise. The physics world (Bullet) moves bodies
// and derives trigger enter/exit and collision-begin pairs each fixed step; the scenario runner
// can raise the same events by hand.
//
// Events go to the components of the collider's object and, for a collider that belongs to a
// rigid body further up, to the rigid body's object as well.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace engine {

class RigidBody;

class Collider : public Component {
  ENGINE_COMPONENT(Collider)
 public:
  enum class Shape { box, sphere, capsule, mesh };
  bool is_trigger = false;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // box; for a mesh, the scale of the unit mesh
  float radius = 0.5f;   // sphere, capsule
  float height = 2.0f;   // capsule, along Y
  std::string mesh;      // mesh: the built-in mesh the collider takes its shape from (render.h)
  bool convex = true;    // mesh: convex hull (may move) or static triangle mesh
  std::string shape_name = "box";  // box, sphere, capsule or mesh

  Shape shape() const;
  // The rigid body this collider belongs to: on its object or the nearest parent, or none.
  RigidBody* attached_body() const;
  // Bumped on every change the physics world must rebuild for.
  uint32_t revision() const { return revision_; }
  void changed();

  void on_enable() override;
  void on_disable() override;

 private:
  uint32_t revision_ = 0;
};

class RigidBody : public Component {
  ENGINE_COMPONENT(RigidBody)
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angular_drag = 0.05f;
  bool use_gravity = true;
  glm::vec3 center_of_mass{0.0f};

  bool is_kinematic() const { return kinematic_; }
  // A kinematic body is frozen in place (or moved only by code); back to dynamic it falls again.
  void set_kinematic(bool k);

  glm::vec3 velocity() const { return velocity_; }
  glm::vec3 angular_velocity() const { return angular_velocity_; }
  void set_velocity(glm::vec3 v);
  void set_angular_velocity(glm::vec3 w);
  void add_force(glm::vec3 f);  // newtons, this fixed step
  void add_force_at(glm::vec3 f, glm::vec3 world_point);
  void add_torque(glm::vec3 t);

  void on_enable() override;
  void on_disable() override;

  // Filled by the physics world.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angular_velocity_{0.0f};
  glm::vec3 pending_force_{0.0f};
  glm::vec3 pending_torque_{0.0f};
  struct PointForce {
    glm::vec3 force, point;
  };
  std::vector<PointForce> pending_point_forces_;
  bool velocity_set_ = false;
  bool angular_velocity_set_ = false;
  uint32_t revision() const { return revision_; }

 private:
  bool kinematic_ = false;
  uint32_t revision_ = 0;
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  Object* object = nullptr;      // the other collider's object
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec3 relative_velocity{0.0f};
};

// Event delivery, as the physics world does it.
void deliver_trigger_enter(Collider& trigger, Collider& other);
void deliver_trigger_exit(Collider& trigger, Collider& other);
void deliver_collision_begin(Collider& self, const Collision& collision);

}  // namespace engine
