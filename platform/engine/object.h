#pragma once
// Scene objects: name, tag, own active flag, transform, an ordered list of children (the child
// index is part of what a scene promises the code) and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/handle.h"

namespace engine {

class Component;
class Scene;
struct TypeInfo;

class Object {
 public:
  explicit Object(std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  Id id() const { return id_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }

  // Activation. An object is active in the scene when it and all its parents are active;
  // enable and disable steps of its components follow that.
  bool active_self() const { return active_self_; }
  bool active_in_scene() const { return active_in_scene_; }
  void set_active(bool active);

  // Hierarchy.
  Object* parent() const { return parent_; }
  std::size_t child_count() const { return children_.size(); }
  Object* child(std::size_t index) const;  // nullptr when out of range
  Object* find_child(std::string_view name) const;
  Object* find(std::string_view path) const;  // "A/B/C" below this object
  // Index of this object among its parent's children (or its scene's roots).
  std::size_t sibling_index() const;
  // "/Root/Child/Grandchild"
  std::string path() const;
  // How the engine prints an object in the log: its name and kind, "Shop (Object)".
  std::string printed() const { return name_ + " (Object)"; }
  Scene* scene() const { return scene_; }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }

  // Transform, local to the parent.
  glm::vec3 local_position() const { return local_position_; }
  glm::quat local_rotation() const { return local_rotation_; }
  glm::vec3 local_scale() const { return local_scale_; }
  void set_local_position(glm::vec3 p);
  void set_local_rotation(glm::quat q);
  void set_local_scale(glm::vec3 s);
  // World space.
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::mat4 world_matrix() const;
  void set_position(glm::vec3 p);
  void set_rotation(glm::quat q);
  glm::vec3 forward() const;  // +Z
  glm::vec3 right() const;    // +X
  glm::vec3 up() const;       // +Y
  void look_at(glm::vec3 target, glm::vec3 world_up = {0.0f, 1.0f, 0.0f});
  // Move along the object's own axes (local = true) or the world's.
  void translate(glm::vec3 delta, bool local = true);
  // Euler angles in degrees (pitch about X, yaw about Y, roll about Z, applied Y then X then Z).
  static glm::quat euler_degrees(glm::vec3 degrees);
  static glm::vec3 to_euler_degrees(glm::quat q);
  // Counts every transform change below and at this object; physics uses it to notice moves.
  uint64_t transform_version() const { return transform_version_; }
  // Bumped by every transform change of any object (physics checks it before looking closer).
  static uint64_t transform_epoch() { return transform_epoch_; }

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* get_component(const TypeInfo& type) const;
  Component* get_component_in_children(const TypeInfo& type, bool include_inactive = false) const;
  Component* get_component_in_parent(const TypeInfo& type) const;
  template <typename T>
  T* get_component() const;
  template <typename T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <typename T>
  T* get_component_in_parent() const;
  template <typename T>
  std::vector<T*> get_components() const;

  // Runtime additions, with their steps run as a scene load would.
  Component* add_component(const TypeInfo& type);
  template <typename T>
  T* add_component();

  // Destroyed at the end of the frame.
  void destroy();
  bool destroy_pending() const { return destroy_pending_; }

 private:
  friend class Runtime;
  friend class SceneLoader;
  friend class SceneManager;

  void mark_transform_changed();
  void propagate_active(bool parent_active, std::vector<Component*>& became_active,
                        std::vector<Component*>& became_inactive);

  Id id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_self_ = true;
  bool active_in_scene_ = false;
  bool destroy_pending_ = false;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  glm::vec3 local_position_{0.0f};
  glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 local_scale_{1.0f};
  uint64_t transform_version_ = 0;
  static inline uint64_t transform_epoch_ = 0;
};

SlotTable<Object>& object_table();

}  // namespace engine
