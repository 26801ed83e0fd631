#include "platform/engine/physics/collider.h"

#include "platform/engine/object.h"

namespace engine {

Collider::Shape Collider::shape() const {
  if (shape_name == "sphere") return Shape::sphere;
  if (shape_name == "capsule") return Shape::capsule;
  if (shape_name == "mesh") return Shape::mesh;
  return Shape::box;
}

RigidBody* Collider::attached_body() const { return object().get_component_in_parent<RigidBody>(); }

void Collider::on_enable() { changed(); }
void Collider::on_disable() { changed(); }

void RigidBody::set_kinematic(bool k) {
  if (kinematic_ == k) return;
  kinematic_ = k;
  ++revision_;
  if (k) {
    velocity_ = glm::vec3(0.0f);
    angular_velocity_ = glm::vec3(0.0f);
  }
}

void RigidBody::set_velocity(glm::vec3 v) {
  velocity_ = v;
  velocity_set_ = true;
}
void RigidBody::set_angular_velocity(glm::vec3 w) {
  angular_velocity_ = w;
  angular_velocity_set_ = true;
}
void RigidBody::add_force(glm::vec3 f) { pending_force_ += f; }
void RigidBody::add_force_at(glm::vec3 f, glm::vec3 p) { pending_point_forces_.push_back({f, p}); }
void RigidBody::add_torque(glm::vec3 t) { pending_torque_ += t; }

namespace {
// The components that hear about an event on `collider`: its object's, then the rigid body's
// object's when the body sits further up.
template <typename F>
void for_listeners(Collider& collider, F&& f) {
  Object& own = collider.object();
  std::vector<Object*> targets{&own};
  if (RigidBody* body = collider.attached_body(); body && &body->object() != &own)
    targets.push_back(&body->object());
  for (Object* o : targets) {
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

ENGINE_REGISTER_COMPONENT(Collider, t) {
  t.role("collider")
      .field("shape", &Collider::shape_name)
      .field("is_trigger", &Collider::is_trigger)
      .field("center", &Collider::center)
      .field("size", &Collider::size)
      .field("radius", &Collider::radius)
      .field("height", &Collider::height)
      .field("mesh", &Collider::mesh)
      .field("convex", &Collider::convex);
}

ENGINE_REGISTER_COMPONENT(RigidBody, t) {
  t.role("body")
      .field("mass", &RigidBody::mass)
      .field("drag", &RigidBody::drag)
      .field("angular_drag", &RigidBody::angular_drag)
      .field("use_gravity", &RigidBody::use_gravity)
      .field("center_of_mass", &RigidBody::center_of_mass);
  FieldInfo f;
  f.name = "is_kinematic";
  f.kind = [] { return std::string("a boolean"); };
  f.get = [](const Component* c) {
    return Value::boolean(static_cast<const RigidBody*>(c)->is_kinematic());
  };
  f.set = [](Component* c, const Value& v) -> std::string {
    if (v.kind != Value::Kind::boolean) return "expected a boolean, found " + v.describe();
    static_cast<RigidBody*>(c)->set_kinematic(v.b);
    return {};
  };
  f.from_json = [](Component* c, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) throw FieldError("expected a boolean, found " + json_kind(j));
    static_cast<RigidBody*>(c)->set_kinematic(j.get<bool>());
  };
  t.raw_field(std::move(f));
}

}  // namespace engine
