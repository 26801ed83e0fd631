/*
 * Connects colliders and rigid bodies to the physics world in both directions. Outwards, enabling,
 * disabling and changing shape or kinematic state call notify, while velocities, forces and
 * torques are only stored in the body's members. Inwards, the deliver functions each take one
 * event and pass it through for_listeners to the components on the collider's object and on its
 * rigid body's object. The reflection tables at the end check shape and mesh names before storing
 * them.
 */
#include "platform/engine/physics/collider.h"

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/shapes.h"

namespace engine {

// A name that matches none of the three gives a box, so a new shape needs a line here as well as
// in check_shape; otherwise its name would pass the check and still collide as a box.
Collider::Shape Collider::shape() const {
  if (shape_name == "sphere") return Shape::sphere;
  if (shape_name == "capsule") return Shape::capsule;
  if (shape_name == "mesh") return Shape::mesh;
  return Shape::box;
}

RigidBody* Collider::attached_body() const { return object().get_component_in_parent<RigidBody>(); }

// The revision goes up before notify, so whatever runs inside that call already reads the new
// number. Code that writes a public field such as radius directly has to call this itself, because
// a plain member cannot report the write.
void Collider::changed() {
  ++revision_;
  physics().notify(*this);
}

void Collider::on_enable() { changed(); }
void Collider::on_disable() { changed(); }

// Switching a body on or off notifies the world but leaves the revision alone, unlike a collider,
// whose revision rises both times.
void RigidBody::on_enable() { physics().notify(*this); }
void RigidBody::on_disable() { physics().notify(*this); }

// Setting the current value again returns early, so it sends no notice and keeps the velocities.
// Only the change to kinematic clears them, and it writes the members directly, so velocity_set_
// and angular_velocity_set_ stay as they were.
void RigidBody::set_kinematic(bool k) {
  if (kinematic_ == k) return;
  kinematic_ = k;
  ++revision_;
  physics().notify(*this);
  if (k) {
    velocity_ = glm::vec3(0.0f);
    angular_velocity_ = glm::vec3(0.0f);
  }
}

// The physics world fills velocity_ too, so the flag is what marks a value as written by code.
void RigidBody::set_velocity(glm::vec3 v) {
  velocity_ = v;
  velocity_set_ = true;
}
void RigidBody::set_angular_velocity(glm::vec3 w) {
  angular_velocity_ = w;
  angular_velocity_set_ = true;
}
void RigidBody::add_force(glm::vec3 f) { pending_force_ += f; }
// Kept as separate entries, unlike the summed add_force, because the turning effect of each force
// depends on its point.
void RigidBody::add_force_at(glm::vec3 f, glm::vec3 p) { pending_point_forces_.push_back({f, p}); }
void RigidBody::add_torque(glm::vec3 t) { pending_torque_ += t; }

namespace {
// The components that hear about an event on `collider`: its object's, then the rigid body's
// object's when the body sits further up.
template <typename F>
void for_listeners(Collider& collider, F&& f) {
  Object& own = collider.object();
  std::vector<Object*> targets{&own};
  // Added only when the body sits on another object; otherwise the same components would hear the
  // event twice.
  if (RigidBody* body = collider.attached_body(); body && &body->object() != &own)
    targets.push_back(&body->object());
  for (Object* o : targets) {
    // A handler may add or remove components, which would upset a loop over the live list. The ids
    // are copied first and each is looked up again just before its call, so a component gone by
    // then is skipped, and one added to this object meanwhile does not hear this event.
    std::vector<Id> ids;
    for (const auto& c : o->components()) ids.push_back(c->id());
    for (Id id : ids) {
      Component* c = component_table().get(id);
      // Disabled components still hear physics events, as long as their object is active.
      if (c && c->created() && o->active_in_scene()) f(*c);
    }
  }
}
}  // namespace

void deliver_trigger_enter(Collider& trigger, Collider& other) {
  for_listeners(trigger, [&](Component& c) { c.on_trigger_enter(other); });
}

void deliver_trigger_exit(Collider& trigger, Collider& other) {
  for_listeners(trigger, [&](Component& c) { c.on_trigger_exit(other); });
}

void deliver_collision_begin(Collider& self, const Collision& collision) {
  for_listeners(self, [&](Component& c) { c.on_collision_begin(collision); });
}

namespace {
// A text field of a collider that only takes the names `check` accepts ("" or what is wrong).
FieldInfo checked_text(std::string name, std::string Collider::*member,
                       std::string (*check)(const std::string&)) {
  FieldInfo f;
  f.name = std::move(name);
  f.kind = [] { return std::string("a text"); };
  f.get = [member](const Component* c) {
    return Value::text(static_cast<const Collider*>(c)->*member);
  };
  // A rejected value comes back as a message and leaves the member untouched. An accepted one
  // calls changed(), since the collider may already be in the world.
  f.set = [member, check](Component* c, const Value& v) -> std::string {
    if (v.kind != Value::Kind::text) return "expected a text, found " + v.describe();
    if (std::string err = check(v.s); !err.empty()) return err;
    auto* col = static_cast<Collider*>(c);
    col->*member = v.s;
    col->changed();
    return {};
  };
  // Loading reports a bad value by throwing and does not call changed(); on_enable does that when
  // the collider is switched on.
  f.from_json = [member, check](Component* c, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text, found " + json_kind(j));
    std::string text = j.get<std::string>();
    if (std::string err = check(text); !err.empty()) throw FieldError(err);
    static_cast<Collider*>(c)->*member = text;
  };
  return f;
}

std::string check_shape(const std::string& s) {
  if (s == "box" || s == "sphere" || s == "capsule" || s == "mesh") return {};
  return "unknown shape \"" + s + "\" (box, sphere, capsule or mesh)";
}

// An empty name passes because boxes, spheres and capsules need no mesh.
std::string check_mesh(const std::string& m) {
  if (m.empty() || builtin_hull_points(m)) return {};
  return "unknown mesh \"" + m + "\" (built-in meshes: " + builtin_mesh_names() + ")";
}
}  // namespace

ENGINE_REGISTER_COMPONENT(Collider, t) {
  t.role("collider")
      .raw_field(checked_text("shape", &Collider::shape_name, &check_shape))
      .field("is_trigger", &Collider::is_trigger)
      .field("center", &Collider::center)
      .field("size", &Collider::size)
      .field("radius", &Collider::radius)
      .field("height", &Collider::height)
      .raw_field(checked_text("mesh", &Collider::mesh, &check_mesh))
      .field("convex", &Collider::convex);
}

ENGINE_REGISTER_COMPONENT(RigidBody, t) {
  // is_kinematic goes through set_kinematic, so a write by reflection also notifies the world and
  // clears the velocities.
  t.role("body")
      .field("mass", &RigidBody::mass)
      .field("drag", &RigidBody::drag)
      .field("angular_drag", &RigidBody::angular_drag)
      .field("use_gravity", &RigidBody::use_gravity)
      .field("center_of_mass", &RigidBody::center_of_mass)
      .property("is_kinematic", &RigidBody::is_kinematic, &RigidBody::set_kinematic);
}

}  // namespace engine
