/*
 * Holds the scene tree: an object owns its components and children and stores its transform
 * relative to its parent. World values are computed by walking up the parents on each call, and a
 * changed local value raises the version of the whole subtree. Switching an object on or off first
 * settles the flags below it, then hands the affected components to the runtime, which runs their
 * steps. Creating components and destroying objects also goes through the runtime.
 */
#include "platform/engine/object.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"

namespace engine {

SlotTable<Object>& object_table() {
  // Never destroyed: objects still alive at exit release their slots after other statics go.
  static auto* table = new SlotTable<Object>();
  return *table;
}

Object::Object(std::string name) : name_(std::move(name)) { id_ = object_table().insert(this); }

Object::~Object() {
  // Components and children go before the slot is released, so a handle to this object still
  // resolves while they are being destroyed.
  components_.clear();
  children_.clear();
  object_table().erase(id_);
}

Object* Object::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

Object* Object::find_child(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

namespace {
// A segment "#2" picks the third entry, counting from zero. A lone "#" is an ordinary name, but
// anything longer that starts with "#" must be all digits, so an object named "#a" cannot be
// reached by name.
Object* step_into(const std::vector<std::unique_ptr<Object>>& list, std::string_view segment) {
  if (segment.size() > 1 && segment[0] == '#') {
    std::size_t index = 0;
    for (char ch : segment.substr(1)) {
      if (ch < '0' || ch > '9') return nullptr;
      index = index * 10 + static_cast<std::size_t>(ch - '0');
      // Stops a long run of digits before the index can overflow.
      if (index > 1000000) return nullptr;
    }
    return index < list.size() ? list[index].get() : nullptr;
  }
  for (const auto& o : list)
    if (o->name() == segment) return o.get();
  return nullptr;
}
}  // namespace

// Leading slashes are dropped, so what path() returns can be looked up from the roots. The first
// match at each level is final: if two siblings share a name, the children of the second are not
// tried, and only a "#" index reaches it.
Object* find_in(const std::vector<std::unique_ptr<Object>>& roots, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const std::vector<std::unique_ptr<Object>>* list = &roots;
  Object* current = nullptr;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    current = step_into(*list, segment);
    if (!current) return nullptr;
    list = &current->children();
    // "A/" therefore finds A, while "A//B" looks for a child of A with an empty name.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current;
}

Object* Object::find(std::string_view path) const { return find_in(children_, path); }

std::size_t Object::sibling_index() const {
  const std::vector<std::unique_ptr<Object>>* list =
      parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  // An object with neither parent nor scene answers 0, the same as a first sibling.
  if (!list) return 0;
  for (std::size_t k = 0; k < list->size(); ++k)
    if ((*list)[k].get() == this) return k;
  return 0;
}

// Siblings with the same name get the same path, so a path does not always lead back to its
// object.
std::string Object::path() const {
  std::string p = parent_ ? parent_->path() : std::string();
  return p + "/" + name_;
}

void Object::set_active(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  if (!scene_) return;  // still being built: the loader activates the whole tree at once
  // A root has nothing above it and depends on its own flag alone.
  bool parent_active = parent_ ? parent_->active_in_scene_ : true;
  std::vector<Component*> up, down;
  // The whole subtree has its new flags before any step runs, so a step that asks about another
  // object below sees the final state.
  propagate_active(parent_active, up, down);
  Runtime& rt = runtime();
  if (!down.empty()) rt.deactivate(down);
  if (!up.empty()) rt.activate(up);
  // Read again after the steps, since one of them may have switched the object off.
  if (active && active_in_scene_)
    for (FrameHook* h : rt.hooks()) h->object_teleported(*this);
}

void Object::propagate_active(bool parent_active, std::vector<Component*>& became_active,
                              std::vector<Component*>& became_inactive) {
  bool now = parent_active && active_self_;
  if (now != active_in_scene_) {
    active_in_scene_ = now;
    // The enabled flag is not looked at here, so disabled components are in the lists too.
    for (auto& c : components_) (now ? became_active : became_inactive).push_back(c.get());
  } else if (!now) {
    return;  // was inactive and stays inactive, and so does everything below
  }
  for (auto& child : children_) child->propagate_active(now, became_active, became_inactive);
}

// World transforms below depend on this one, so each descendant gets a new version as well; the
// cost grows with the subtree.
void Object::mark_transform_changed() {
  ++transform_version_;
  ++transform_epoch_;
  for (auto& c : children_) c->mark_transform_changed();
}

void Object::set_local_position(glm::vec3 p) {
  local_position_ = p;
  mark_transform_changed();
}
void Object::set_local_rotation(glm::quat q) {
  // The matrix and the inverse computed from it expect a unit quaternion.
  local_rotation_ = glm::normalize(q);
  mark_transform_changed();
}
void Object::set_local_scale(glm::vec3 s) {
  local_scale_ = s;
  mark_transform_changed();
}

glm::mat4 Object::world_matrix() const {
  // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
  // (5, 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
  glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) *
                    glm::mat4_cast(local_rotation_) * glm::scale(glm::mat4(1.0f), local_scale_);
  return parent_ ? parent_->world_matrix() * local : local;
}

glm::vec3 Object::position() const {
  if (!parent_) return local_position_;
  // An object's own rotation and scale do not move its origin, so the parent's matrix is enough.
  return glm::vec3(parent_->world_matrix() * glm::vec4(local_position_, 1.0f));
}

glm::quat Object::rotation() const {
  // Only rotations are multiplied; the parents' scales play no part.
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void Object::set_position(glm::vec3 p) {
  if (!parent_) {
    set_local_position(p);
    return;
  }
  // Needs a parent matrix with an inverse, so no scale of 0 above. With a parent at (10, 0, 0) and
  // scale 2, the world point (14, 0, 0) becomes the local (2, 0, 0).
  glm::mat4 inv = glm::inverse(parent_->world_matrix());
  set_local_position(glm::vec3(inv * glm::vec4(p, 1.0f)));
}

void Object::set_rotation(glm::quat q) {
  if (!parent_) {
    set_local_rotation(q);
    return;
  }
  // rotation() is parent times local, so the parent's inverse goes on the left.
  set_local_rotation(glm::inverse(parent_->rotation()) * q);
}

glm::vec3 Object::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Object::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Object::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Object::look_at(glm::vec3 target, glm::vec3 world_up) {
  glm::vec3 dir = target - position();
  // A target at the object's own position gives no direction, so the rotation stays as it was.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = world_up;
  // Within about 0.8 degrees of the up vector there is no usable sideways axis, so looking
  // straight up or down takes +Z as up.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = {0, 0, 1};
  // quatLookAtLH makes +Z face `dir`, as our forward is +Z.
  set_rotation(glm::quatLookAtLH(dir, up));
}

void Object::translate(glm::vec3 delta, bool local) {
  // A local delta is turned by the rotation but not scaled: after a yaw of 90 degrees, (0, 0, 1)
  // moves the object along +X.
  set_position(position() + (local ? rotation() * delta : delta));
}

// The vector holds pitch, yaw and roll as x, y and z, whatever the order in which they are
// applied.
glm::quat Object::euler_degrees(glm::vec3 d) {
  glm::vec3 r = glm::radians(d);
  // Yaw about Y, then pitch about X, then roll about Z.
  glm::mat4 m = glm::eulerAngleYXZ(r.y, r.x, r.z);
  return glm::normalize(glm::quat_cast(m));
}

glm::vec3 Object::to_euler_degrees(glm::quat q) {
  float yaw, pitch, roll;
  glm::extractEulerAngleYXZ(glm::mat4_cast(q), yaw, pitch, roll);
  // Put back in the order euler_degrees takes. Different angles can describe one rotation, so the
  // result may differ from the angles that were set.
  return glm::degrees(glm::vec3(pitch, yaw, roll));
}

// A component waiting to be destroyed is still in the list but no longer found; with several
// matches the first in the list wins.
Component* Object::get_component(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (!c->destroy_pending_ && c->type().is_a(type)) return c.get();
  return nullptr;
}

// Looks at this object first, then depth first through the children. Without include_inactive, an
// inactive object hides everything below it.
Component* Object::get_component_in_children(const TypeInfo& type, bool include_inactive) const {
  if (!include_inactive && !active_in_scene_) return nullptr;
  if (Component* c = get_component(type)) return c;
  for (const auto& child : children_)
    if (Component* c = child->get_component_in_children(type, include_inactive)) return c;
  return nullptr;
}

// The search begins with this object itself and does not check whether the parents are active.
Component* Object::get_component_in_parent(const TypeInfo& type) const {
  for (const Object* o = this; o; o = o->parent_)
    if (Component* c = o->get_component(type)) return c;
  return nullptr;
}

Component* Object::add_component(const TypeInfo& type) {
  Runtime& rt = runtime();
  Component* c = rt.create_component(*const_cast<Object*>(this), type);
  // On an inactive object the component waits until propagate_active collects it.
  if (c && active_in_scene_) rt.activate({c});
  return c;
}

void Object::destroy() { runtime().queue_destroy(*this); }

}  // namespace engine
