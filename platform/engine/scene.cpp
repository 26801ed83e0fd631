/*
 * Turns JSON scene and prefab files into live object trees, and owns which scene is current. A
 * load first expands prefabs and overrides into plain JSON, then builds objects and components
 * from it, then binds component fields, and only after that hands the tree to the runtime for
 * activation. The manager holds an active scene, replaced on each load, and a persistent one that
 * outlives loads; both share one material library and one prefab cache. Requested loads wait until
 * the end of a frame, while load_now, instantiate and clone act at once.
 */
#include "platform/engine/scene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/engine/component.h"
#include "platform/engine/file_read.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render.h"
#include "platform/engine/runtime.h"
#include "platform/engine/walk.h"

namespace engine {

using nlohmann::json;

// Takes a list of roots instead of a scene, so the loader can also search objects that are still
// staged and belong to no scene's root list yet.
Object* find_in(const std::vector<std::unique_ptr<Object>>& roots, std::string_view path);

Object* Scene::find(std::string_view path) const { return find_in(roots_, path); }

// Compares root names only and does not go down into children. When two roots share a name, the
// first in list order is returned.
Object* Scene::find_root(std::string_view name) const {
  for (const auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Materials

std::shared_ptr<Material> MaterialLibrary::find(std::string_view name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : it->second;
}

// Holders share one Material per name, so a later definition of the same name reaches everyone who
// already has the pointer. Use find where an unknown name should count as an error, because this
// creates the entry.
std::shared_ptr<Material> MaterialLibrary::get_or_create(std::string_view name) {
  auto it = materials_.find(name);
  if (it != materials_.end()) return it->second;
  auto m = std::make_shared<Material>(std::string(name));
  materials_.emplace(std::string(name), m);
  return m;
}

namespace {
glm::vec4 read_color(const json& j, const std::string& where) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw SceneError(where + ": expected a colour [r, g, b] or [r, g, b, a]");
  // A colour of three parts keeps this 1 as its alpha: [0.5, 0, 0] becomes (0.5, 0, 0, 1).
  glm::vec4 c{1.0f};
  for (std::size_t k = 0; k < j.size(); ++k) {
    if (!j[k].is_number()) throw SceneError(where + ": colour parts are numbers");
    try {
      c[static_cast<int>(k)] = json_float(j[k]);
    } catch (const FieldError& e) {
      throw SceneError(where + ": " + e.what());
    }
  }
  return c;
}
}  // namespace

// Adds or redefines materials by name. Entries are applied one after another, so those before a
// faulty entry are already in the library when the error is thrown.
void MaterialLibrary::define(const json& materials, const std::string& where) {
  if (!materials.is_object()) throw SceneError(where + ": materials: expected an object by name");
  for (const auto& [name, def] : materials.items()) {
    std::string at = where + ": material " + name;
    if (!def.is_object()) throw SceneError(at + ": expected an object");
    // Properties are collected in a scratch material first. A bad value then throws before the
    // shared one is touched, and properties the definition leaves out go back to the defaults of a
    // new Material.
    Material fresh(name);
    for (const auto& [key, value] : def.items()) {
      if (key == "color") {
        fresh.color = read_color(value, at + ": color");
      } else if (key == "emission") {
        fresh.emission = read_color(value, at + ": emission");
      } else if (key == "texture") {
        if (!value.is_string()) throw SceneError(at + ": texture: expected a file name");
        fresh.texture = value.get<std::string>();
      } else if (key == "shininess") {
        if (!value.is_number()) throw SceneError(at + ": shininess: expected a number");
        try {
          fresh.shininess = json_float(value);
        } catch (const FieldError& e) {
          throw SceneError(at + ": shininess: " + e.what());
        }
      } else {
        throw SceneError(at + ": unknown property \"" + key + "\"");
      }
    }
    // Copying into the existing object, rather than replacing the map entry, keeps the pointers
    // that components already hold valid.
    get_or_create(name)->copy_properties_from(fresh);
  }
}

// ---------------------------------------------------------------------------------------------
// Loading

class SceneLoader : public LoadContext {
 public:
  // The runtime, manager and target scene are held by reference and must outlive the loader.
  // Callers make a new loader for each load, since the object count and the pending fields add up
  // over its life.
  SceneLoader(Runtime& rt, SceneManager& sm, std::string file_label, Scene& target)
      : rt_(rt), sm_(sm), file_(std::move(file_label)), target_(target) {}

  // Expands prefabs and overrides into one tree of object descriptions. `depth` counts the
  // objects above this one.
  json expand(const json& node, const std::string& path, int depth);
  // Builds the expanded objects under `parent` (or as roots of the target scene), binds their
  // fields and returns the new objects. On failure everything built is removed again.
  std::vector<Object*> build(const json& objects, Object* parent);

  Object* resolve_object(std::string_view path) override;
  Component* resolve_component(std::string_view path, const TypeInfo& type) override;
  std::shared_ptr<Material> resolve_material(std::string_view name) override;

 private:
  // The fields of one built component, waiting to be bound. Binding waits until the whole tree
  // exists, so a field may name an object that comes later in the file.
  struct Pending {
    Component* component;
    json fields;
    // The innermost prefab instance around the component, which "." and "./" paths start from;
    // null outside prefabs.
    Object* prefab_root;
    std::string where;
  };

  Object* build_object(const json& node, Object* parent, Object* prefab_root,
                       std::vector<std::unique_ptr<Object>>& into);
  // Prefixes the file label and the place within the file, so errors from nested prefabs still
  // name the load they belong to.
  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw SceneError(file_ + ": " + where + ": " + what);
  }

  Runtime& rt_;
  SceneManager& sm_;
  std::string file_;
  Scene& target_;
  std::vector<std::string> prefab_chain_;  // the prefabs being expanded, outermost first
  std::size_t expanded_ = 0;               // objects described so far
  std::vector<Pending> pending_;
  // Set before each component's fields are bound and read by resolve_object, which gets no other
  // hint about whose field it is resolving.
  Object* binding_prefab_root_ = nullptr;
  // Points at the list local to build while new roots are staged there; null when building under a
  // parent and again once build ends, so it never outlives that list.
  std::vector<std::unique_ptr<Object>>* staging_roots_ = nullptr;
};

namespace {

// What one file, with its prefabs, may make the loader do. The shipped scenes stay far below:
// they nest under 20 levels of JSON and make a few thousand objects.
constexpr int max_json_depth = 256;          // lists and objects inside one another, per file
// The largest scene, prefab, build list or materials file read (the largest scene is under 1 MiB).
constexpr std::size_t max_json_file_bytes = std::size_t{64} << 20;
// Depth starts at 0 for a root, so depths 0 to 99 pass and an object at depth 100 is refused. This
// also bounds the recursion of expand and build_object.
constexpr int max_object_depth = 100;        // objects inside objects, prefabs included
// Guards against prefabs that multiply: ten instances of a prefab that itself holds ten instances,
// and so on, grows tenfold with each level from very small files.
constexpr std::size_t max_objects = 200000;  // objects one load makes, prefabs included

// The text under `key` of an object description, or `fallback` when it is missing or no text.
std::string text_or(const json& node, const char* key, const std::string& fallback) {
  if (!node.is_object()) return fallback;
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Keys allowed on an object description. Anything else is an error, so a misspelt key is reported
// instead of being ignored.
const char* const object_keys[] = {"name",     "tag",      "active",   "position", "rotation",
                                   "scale",    "components", "children", "prefab", "overrides",
                                   "__prefab_root"};
// An override may set "fields" on existing components, but cannot name a prefab or carry overrides
// of its own; a child it adds is a full object description and can.
const char* const override_keys[] = {"name",  "tag",    "active",     "position", "rotation",
                                     "scale", "fields", "components", "children"};

template <std::size_t N>
bool known(const std::string& key, const char* const (&keys)[N]) {
  for (const char* k : keys)
    if (key == k) return true;
  return false;
}

// Finds a child by name, or by zero-based position when the segment is "#" and digits: "#0" is the
// first child. With equal names the first wins, so positions are the way to reach the others.
// Returns null when nothing matches.
json* child_by_segment(json& node, std::string_view segment) {
  if (!node.contains("children") || !node["children"].is_array()) return nullptr;
  json& children = node["children"];
  if (segment.size() > 1 && segment[0] == '#') {
    std::size_t index = 0;
    for (char ch : segment.substr(1)) {
      // The bound is tested before each multiplication, so the index cannot pass 1000009 however
      // many digits follow, and the range check below then rejects it.
      if (ch < '0' || ch > '9' || index > 100000) return nullptr;
      index = index * 10 + static_cast<std::size_t>(ch - '0');
    }
    return index < children.size() ? &children[index] : nullptr;
  }
  for (auto& c : children)
    if (c.is_object() && text_or(c, "name", std::string()) == segment) return &c;
  return nullptr;
}

// The components array entry of the given type on an expanded node, "Type" or "Type#2".
json* component_entry(json& node, std::string_view wanted) {
  // The number after "#" counts entries of the same type from zero: "Light" and "Light#0" both
  // mean the first Light, "Light#2" the third. The returned pointer is into the node's array and
  // lasts only until that array grows.
  std::string_view type = wanted;
  std::size_t nth = 0;
  if (auto hash = wanted.find('#'); hash != std::string_view::npos) {
    type = wanted.substr(0, hash);
    for (char ch : wanted.substr(hash + 1)) {
      if (ch < '0' || ch > '9') return nullptr;
      nth = nth * 10 + static_cast<std::size_t>(ch - '0');
    }
  }
  if (!node.contains("components") || !node["components"].is_array()) return nullptr;
  for (auto& c : node["components"]) {
    if (c.is_object() && text_or(c, "type", std::string()) == type) {
      // Each match that is not yet the wanted one uses up one count, so for "Light#1" the first
      // Light lowers nth to 0 and the second is returned.
      if (nth == 0) return &c;
      --nth;
    }
  }
  return nullptr;
}

}  // namespace

// Recursive and purely on JSON: no object is created here, so a failure leaves nothing to undo.
// The result has no "prefab" or "overrides" keys left; instances are marked with "__prefab_root"
// instead, which build_object reads.
json SceneLoader::expand(const json& node, const std::string& path, int depth) {
  if (!node.is_object()) fail(path, "expected an object description, found " + json_kind(node));
  if (depth >= max_object_depth)
    fail(path, "objects nest deeper than " + std::to_string(max_object_depth) + " levels");
  for (const auto& [key, value] : node.items())
    if (!known(key, object_keys)) fail(path, "unknown key \"" + key + "\"");
  if (node.contains("__prefab_root") && !node["__prefab_root"].is_boolean())
    fail(path, "__prefab_root: expected true or false");

  json out;
  if (node.contains("prefab")) {
    if (!node["prefab"].is_string()) fail(path, "prefab: expected a prefab name");
    std::string prefab = node["prefab"].get<std::string>();
    // Only prefabs currently being expanded are in the chain, so the same prefab may appear many
    // times side by side. If A holds B and B holds A, the error shows the chain A > B > A.
    if (std::find(prefab_chain_.begin(), prefab_chain_.end(), prefab) != prefab_chain_.end()) {
      std::string chain;
      for (const auto& p : prefab_chain_) chain += p + " > ";
      fail(path, "prefab " + prefab + " contains itself (" + chain + prefab + ")");
    }
    // Points into the manager's prefab cache and stays in use while nested prefabs add entries
    // there. The cache must therefore be a container that does not move its elements when it
    // grows.
    const json* source = nullptr;
    try {
      source = &sm_.prefab_json(prefab);
    } catch (const SceneError& e) {
      fail(path, e.what());
    }
    std::string inner_path = path.empty() ? "(prefab " + prefab + ")" : path;
    // The prefab's root is this object itself: it sits at the same depth.
    prefab_chain_.push_back(prefab);
    // The prefab's description may itself be an instance of another prefab. The inner one is then
    // fully resolved first, and the changes of the outer one are laid over it.
    out = expand(*source, inner_path, depth);
    prefab_chain_.pop_back();
    out["__prefab_root"] = true;
    // The instance's own keys apply to the prefab's root.
    for (const char* key : {"name", "tag", "active", "position", "rotation", "scale"})
      if (node.contains(key)) out[key] = node[key];
    // Lists are appended to the prefab's, not put in their place: a prefab with one Light and an
    // instance that lists another Light ends up with two. To change an existing component, use
    // overrides.
    for (const char* key : {"components", "children"}) {
      if (!node.contains(key)) continue;
      if (!node[key].is_array()) fail(path, std::string(key) + ": expected a list");
      if (out.contains(key) && !out[key].is_array())
        fail(path, std::string(key) + ": the prefab's " + key + " are not a list");
      for (const auto& item : node[key]) {
        if (std::string(key) == "children") {
          std::string child_name = text_or(item, "name", "?");
          // The instance's own children are expanded after the chain was popped, because they
          // belong to the file that holds the instance and not to the prefab.
          out[key].push_back(expand(item, path + "/" + child_name, depth + 1));
        } else {
          out[key].push_back(item);
        }
      }
    }
    if (node.contains("overrides")) {
      const json& overrides = node["overrides"];
      if (!overrides.is_object()) fail(path, "overrides: expected an object by child path");
      // nlohmann's json keeps object keys sorted, so paths are applied in key order, not in file
      // order. Each path is looked up on the tree as changed so far, including new names and added
      // children.
      for (const auto& [target_path, change] : overrides.items()) {
        std::string where = path + " overrides \"" + target_path + "\"";
        json* target = &out;
        int target_depth = depth;
        // The path is walked segment by segment from the instance's root: "Body/Arm" goes to Body,
        // then Arm, and ends two levels deeper. Empty segments are skipped, so the path "" changes
        // the root itself.
        std::string_view rest = target_path;
        while (!rest.empty()) {
          auto slash = rest.find('/');
          std::string_view segment = rest.substr(0, slash);
          if (!segment.empty()) {
            target = child_by_segment(*target, segment);
            if (!target) fail(where, "the prefab " + prefab + " has no such child");
            // Tracks how deep the target sits, so that children added there are checked against
            // the same depth limit as all others.
            ++target_depth;
          }
          rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        if (!change.is_object()) fail(where, "expected an object");
        // The sorted order matters here too: "components" comes before "fields", so a component
        // added by an override can already be addressed by the "fields" of the same override.
        for (const auto& [key, value] : change.items()) {
          if (!known(key, override_keys)) fail(where, "unknown key \"" + key + "\"");
          if (key == "fields") {
            if (!value.is_object()) fail(where, "fields: expected an object by component type");
            for (const auto& [type, fields] : value.items()) {
              json* entry = component_entry(*target, type);
              if (!entry) fail(where, "fields: no component " + type + " there");
              if (!fields.is_object()) fail(where, "fields: " + type + ": expected an object");
              // Merges field by field: fields the override does not name keep the prefab's value.
              // A list or object value is replaced as a whole.
              for (const auto& [f, v] : fields.items()) (*entry)[f] = v;
            }
          } else if (key == "components" || key == "children") {
            if (!value.is_array()) fail(where, key + ": expected a list");
            if (target->contains(key) && !(*target)[key].is_array())
              fail(where, key + ": the prefab's " + key + " are not a list");
            for (const auto& item : value)
              (*target)[key].push_back(key == "children" ? expand(item, where, target_depth + 1)
                                                         : item);
          } else {
            (*target)[key] = value;
          }
        }
      }
    }
  } else {
    if (node.contains("overrides")) fail(path, "overrides without a prefab");
    // Each object is counted once, here: a prefab instance is its prefab's root.
    if (++expanded_ > max_objects)
      fail(path, "the scene makes more than " + std::to_string(max_objects) +
                     " objects (counting those of its prefabs)");
    out = node;
    // The copy keeps the object's own keys, and only the child list is replaced by its expanded
    // form. A child without a name shows as "?" in the error path.
    if (out.contains("children")) {
      if (!out["children"].is_array()) fail(path, "children: expected a list");
      json expanded = json::array();
      for (const auto& child : out["children"]) {
        std::string child_name = text_or(child, "name", "?");
        expanded.push_back(expand(child, path + "/" + child_name, depth + 1));
      }
      out["children"] = std::move(expanded);
    }
  }
  return out;
}

// Creates one object with its components and then its children, and adds it to `into`, which owns
// it. Component fields are only queued in pending_. Expects a node that went through expand, and
// leaves the clean-up after an error to build.
Object* SceneLoader::build_object(const json& node, Object* parent, Object* prefab_root,
                                  std::vector<std::unique_ptr<Object>>& into) {
  std::string parent_path = parent ? parent->path() : std::string();
  // A nameless object has no path to report, so the error gives its parent's path and its
  // zero-based position in the list it would have joined.
  if (!node.contains("name") || !node["name"].is_string() || node["name"].get<std::string>().empty())
    fail(parent_path + "/(child " + std::to_string(into.size()) + ")", "name: expected a text");
  auto made = std::make_unique<Object>(node["name"].get<std::string>());
  Object* o = made.get();
  // Parent and scene are set before anything asks for the path, since every later error message is
  // built from it.
  o->parent_ = parent;
  o->scene_ = &target_;
  // The object joins its owner before the rest is read, so build can drop it from that list if a
  // later step throws. Growing the vector moves only the owning pointers, so `o` and `parent` stay
  // valid.
  into.push_back(std::move(made));
  const std::string where = "object " + o->path();

  if (node.contains("__prefab_root") && node["__prefab_root"].is_boolean() &&
      node["__prefab_root"].get<bool>())
    prefab_root = o;
  if (node.contains("tag")) {
    if (!node["tag"].is_string()) fail(where, "tag: expected a text");
    o->tag_ = node["tag"].get<std::string>();
  }
  if (node.contains("active")) {
    if (!node["active"].is_boolean()) fail(where, "active: expected true or false");
    o->active_self_ = node["active"].get<bool>();
  }
  auto vec3 = [&](const char* key, glm::vec3 fallback) {
    if (!node.contains(key)) return fallback;
    const json& v = node[key];
    try {
      // Scale alone may be a single number, meant for all three axes: 2 gives (2, 2, 2).
      if (std::string(key) == "scale" && v.is_number()) return glm::vec3(json_float(v));
      if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
          !v[2].is_number())
        fail(where, std::string(key) + ": expected [x, y, z]");
      return glm::vec3(json_float(v[0], "x"), json_float(v[1], "y"), json_float(v[2], "z"));
    } catch (const FieldError& e) {
      fail(where, std::string(key) + ": " + e.what());
    }
  };
  o->local_position_ = vec3("position", glm::vec3(0.0f));
  // The file gives rotation as three angles in degrees, stored as a quaternion. A missing rotation
  // counts as three zero angles.
  o->local_rotation_ = Object::euler_degrees(vec3("rotation", glm::vec3(0.0f)));
  o->local_scale_ = vec3("scale", glm::vec3(1.0f));

  if (node.contains("components")) {
    const json& list = node["components"];
    if (!list.is_array()) fail(where, "components: expected a list");
    for (const auto& entry : list) {
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
        fail(where, "components: each entry needs a \"type\"");
      std::string type_name = entry["type"].get<std::string>();
      const TypeInfo* type = find_type(type_name);
      if (!type) fail(where, "unknown component type \"" + type_name + "\"");
      if (!type->create) fail(where, "type \"" + type_name + "\" is not a component");
      // The component exists from here on but has only its default field values; activation comes
      // after the build, done by the caller.
      Component* c = rt_.create_component(*o, *type);
      if (!c) fail(where, "component " + type_name + " could not be created");
      json fields = json::object();
      for (const auto& [key, value] : entry.items()) {
        if (key == "type") continue;
        // "type" and "enabled" are properties of the entry, not reflected fields, so they are kept
        // out of the pending list. Everything else must match a field name, which build checks.
        if (key == "enabled") {
          if (!value.is_boolean()) fail(where + ": component " + type_name, "enabled: expected true or false");
          c->enabled_ = value.get<bool>();
          continue;
        }
        fields[key] = value;
      }
      pending_.push_back(Pending{c, std::move(fields), prefab_root, where + ": component " + type_name});
    }
  }
  if (node.contains("children")) {
    for (const auto& child : node["children"]) build_object(child, o, prefab_root, o->children_);
  }
  return o;
}

// Works in two passes: first all objects and components, then all fields, so references work in
// both directions within the tree. Nothing is activated; callers must propagate the active state
// and activate the result.
std::vector<Object*> SceneLoader::build(const json& objects, Object* parent) {
  std::vector<std::unique_ptr<Object>> staged;
  // Roots of a new tree wait in a local list until every field is bound. Under a parent no staging
  // is needed, because absolute paths can already reach the new children through the scene.
  staging_roots_ = parent ? nullptr : &staged;
  std::vector<Object*> made;
  try {
    if (!objects.is_array()) fail("objects", "expected a list");
    std::vector<std::unique_ptr<Object>>& into = parent ? parent->children_ : staged;
    // Marks where the new objects begin. A parent may already have children, and these must
    // survive a failed build and stay out of the returned list.
    std::size_t first = into.size();
    try {
      for (const auto& node : objects) build_object(node, parent, nullptr, into);
      for (std::size_t k = first; k < into.size(); ++k) made.push_back(into[k].get());
      for (Pending& p : pending_) {
        binding_prefab_root_ = p.prefab_root;
        const TypeInfo& type = p.component->type();
        for (const auto& [name, value] : p.fields.items()) {
          const FieldInfo* f = type.field(name);
          if (!f) fail(p.where, "unknown field \"" + name + "\"");
          if (f->is_static) fail(p.where, "field \"" + name + "\" is class-wide, not set by scenes");
          try {
            // Gets the loader as its context: fields that hold references call back into the
            // resolve methods below, whose FieldErrors are turned here into errors naming
            // component and field.
            f->from_json(p.component, value, *this);
          } catch (const FieldError& e) {
            fail(p.where, "field " + name + ": " + e.what());
          } catch (const json::exception& e) {
            fail(p.where, "field " + name + ": " + e.what());
          }
        }
      }
    } catch (...) {
      // Nothing has run yet: dropping the objects removes every trace of them.
      while (into.size() > first) into.pop_back();
      throw;
    }
  } catch (...) {
    staging_roots_ = nullptr;
    throw;
  }
  if (!parent) {
    // Reached only when the whole list was built and bound, so the target scene gets all of the
    // new roots or none.
    for (auto& r : staged) target_.roots_.push_back(std::move(r));
  }
  staging_roots_ = nullptr;
  return made;
}

// "." is the surrounding prefab's root, "./Arm" is looked up from that root, and "/Player/Arm"
// starts at the scene's roots. Other forms are refused, and a prefab path used outside a prefab
// ends as "no object".
Object* SceneLoader::resolve_object(std::string_view path) {
  Object* found = nullptr;
  if (path == ".") {
    found = binding_prefab_root_;
  } else if (path.starts_with("./")) {
    if (binding_prefab_root_) found = binding_prefab_root_->find(path.substr(2));
  } else if (path.starts_with("/")) {
    // Staged roots come first, so an object of the file being loaded wins over one of the same
    // path that is already in the target scene.
    found = staging_roots_ ? find_in(*staging_roots_, path) : nullptr;
    if (!found) found = target_.find(path);
  } else {
    throw FieldError("object paths start with \"/\" (from the scene) or \"./\" (from the prefab): \"" +
                     std::string(path) + "\"");
  }
  if (!found) throw FieldError("no object \"" + std::string(path) + "\"");
  return found;
}

Component* SceneLoader::resolve_component(std::string_view path, const TypeInfo& type) {
  std::string_view object_path = path;
  const TypeInfo* wanted = &type;
  // The last colon separates the type: "/Door:Hinge" asks for the Hinge on /Door, and "/A:B:Light"
  // for the Light on an object named "A:B". Without a colon the type given by the field is used.
  if (auto colon = path.rfind(':'); colon != std::string_view::npos) {
    object_path = path.substr(0, colon);
    std::string_view type_name = path.substr(colon + 1);
    wanted = find_type(type_name);
    if (!wanted) throw FieldError("unknown component type \"" + std::string(type_name) + "\"");
  }
  Object* o = resolve_object(object_path);
  Component* c = o->get_component(*wanted);
  if (!c)
    throw FieldError("object " + o->path() + " has no component " + wanted->name);
  return c;
}

std::shared_ptr<Material> SceneLoader::resolve_material(std::string_view name) {
  // Uses find and not get_or_create, so a misspelt name fails the load. Materials must for this
  // reason be defined before the objects that use them are built.
  auto m = sm_.materials().find(name);
  if (!m) throw FieldError("no material \"" + std::string(name) + "\"");
  return m;
}

// ---------------------------------------------------------------------------------------------
// Scene manager

SceneManager::SceneManager(Runtime& runtime)
    : rt_(runtime), persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, "")) {}

SceneManager::~SceneManager() = default;

void SceneManager::set_data_root(std::filesystem::path root) {
  // Cached prefabs are keyed by name alone, so they must go when the folder behind the names
  // changes. References returned by prefab_json end here too.
  data_root_ = std::move(root);
  prefab_cache_.clear();
}

namespace {

// The line of the first place where `text` nests lists and objects deeper than `limit`, or 0.
// Counted on the text, without a stack: the parsed tree is copied and walked recursively.
std::size_t line_too_deep(const std::string& text, int limit) {
  int depth = 0;
  bool in_string = false;
  std::size_t line = 1;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char ch = text[k];
    if (ch == '\n') ++line;
    if (in_string) {
      // Skips the escaped character, so \" does not end the string. Brackets inside strings are
      // not nesting and are not counted.
      if (ch == '\\') ++k;
      else if (ch == '"') in_string = false;
    } else if (ch == '"') {
      in_string = true;
    } else if (ch == '[' || ch == '{') {
      // With a limit of 256, the 257th bracket open at the same time stops the scan. Wrong pairs
      // such as [} are not noticed here; the parser rejects them afterwards.
      if (++depth > limit) return line;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return 0;
}

// Builds the document and keeps where and why parsing stopped (a syntax error, or a number
// too large for a double, which nlohmann reports as out_of_range without a position).
class DocumentReader : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  // The false turns off throwing in the base class, so an error arrives in parse_error instead.
  // The base is in nlohmann's detail namespace, so check this class when that library is updated.
  explicit DocumentReader(json& out) : json_sax_dom_parser(out, false) {}
  // Found by sax_parse through the reader's own type, in place of the base's function of that
  // name. The exception is only lent, so its text is copied; returning false stops the parse.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    position_ = position;
    message_ = e.what();
    return false;
  }
  std::size_t position_ = 0;
  std::string message_;
};

json read_json_file(const std::filesystem::path& file, const std::string& label) {
  // Only a regular file, and only up to the limit: a FIFO or a link to a device in its place is
  // refused at once instead of holding the game or filling its memory.
  std::string text;
  if (const int error = read_regular_file(file, max_json_file_bytes, text); error != 0) {
    if (error == EISDIR) throw SceneError(label + ": is a folder, not a file");
    throw SceneError(label + ": cannot be read (" + read_problem(error, max_json_file_bytes) + ")");
  }
  return parse_json_text(text, label);
}

}  // namespace

// The depth check runs first, because a document that is too deep must not become a tree at all.
// The label opens each error message, followed by the line number.
json parse_json_text(const std::string& text, const std::string& label) {
  if (std::size_t line = line_too_deep(text, max_json_depth))
    throw SceneError(label + ":" + std::to_string(line) + ": lists and objects nest deeper than " +
                     std::to_string(max_json_depth) + " levels");
  json doc;
  DocumentReader reader(doc);
  if (json::sax_parse(text, &reader)) return doc;
  // The position is that of the fault; tell the line.
  std::size_t line = 1;
  for (std::size_t k = 0; k < text.size() && k + 1 < reader.position_; ++k)
    if (text[k] == '\n') ++line;
  // The reader keeps only the text of the exception, and nlohmann writes the error's kind into it.
  const bool range = reader.message_.find("out_of_range") != std::string::npos;
  throw SceneError(label + ":" + std::to_string(line) + ": " +
                   (range ? "a number out of range (" : "not valid JSON (") + reader.message_ + ")");
}

void SceneManager::load_build_list() {
  std::filesystem::path file = data_root_ / "scenes" / "build.json";
  std::string label = file.string();
  json doc = read_json_file(file, label);
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
    throw SceneError(label + ": expected {\"scenes\": [names...]}");
  // Names are gathered apart and moved in at the end, so a faulty entry leaves the previous build
  // list in place. The size doubles as the position of the entry being checked.
  std::vector<std::string> names;
  for (const auto& n : doc["scenes"]) {
    if (!n.is_string() || n.get<std::string>().empty())
      throw SceneError(label + ": scenes[" + std::to_string(names.size()) +
                       "]: scene names are texts, found " +
                       (n.is_string() ? std::string("an empty text") : json_kind(n)));
    names.push_back(n.get<std::string>());
  }
  build_list_ = std::move(names);
  std::filesystem::path materials = data_root_ / "assets" / "materials.json";
  // The materials file is optional; when it exists, its faults are thrown like those of the build
  // list.
  if (std::filesystem::exists(materials))
    materials_.define(read_json_file(materials, materials.string()), materials.string());
}

// The position in the list is the scene's index, and -1 means unknown. A name listed twice gets
// its first position.
int SceneManager::build_index(std::string_view name) const {
  for (std::size_t k = 0; k < build_list_.size(); ++k)
    if (build_list_[k] == name) return static_cast<int>(k);
  return -1;
}

std::filesystem::path SceneManager::scene_file(std::string_view name) const {
  return data_root_ / "scenes" / (std::string(name) + ".json");
}

// Bad requests are logged and dropped, not thrown, so a wrong name leaves the current scene
// running. The name is copied because the request outlives the caller's text.
std::optional<std::string> SceneManager::resolve_request(std::string_view name) const {
  if (build_index(name) < 0) {
    log().error(std::string(Log::engine_prefix) + "scene \"" + std::string(name) +
                "\" is not in the build list");
    return std::nullopt;
  }
  return std::string(name);
}

std::optional<std::string> SceneManager::resolve_request(int index) const {
  if (index < 0 || index >= static_cast<int>(build_list_.size())) {
    log().error(std::string(Log::engine_prefix) + "no scene at position " + std::to_string(index) +
                " of the build list");
    return std::nullopt;
  }
  return build_list_[static_cast<std::size_t>(index)];
}

void SceneManager::load(std::string_view name) {
  // Only noted here and carried out by end_of_frame, so the calling object is not destroyed in the
  // middle of its own code. A later request in the same frame replaces this one.
  if (auto n = resolve_request(name)) pending_ = Request{*n, 0};
}
void SceneManager::load(int index) {
  if (auto n = resolve_request(index)) pending_ = Request{*n, 0};
}
void SceneManager::load_async(std::string_view name) {
  // The 1 lets one end of frame pass: a request made in frame 5 is counted down at the end of
  // frame 5 and loaded at the end of frame 6.
  if (auto n = resolve_request(name)) pending_async_ = Request{*n, 1};
}
void SceneManager::load_async(int index) {
  if (auto n = resolve_request(index)) pending_async_ = Request{*n, 1};
}

// Carries out at most one load per call. A plain load wins over an asynchronous one, and a load
// that fails is logged and leaves the current scene as it was.
void SceneManager::end_of_frame() {
  std::optional<std::string> next;
  if (pending_) {
    next = pending_->name;
  } else if (pending_async_) {
    if (pending_async_->frames_left > 0) {
      --pending_async_->frames_left;
    } else {
      next = pending_async_->name;
    }
  }
  if (!next) {
    waiting_for_.clear();
    return;
  }
  // The optional callback tells whether the scene's data is there. Until it says yes the request
  // stays pending, and waiting_for_ holds the name that is being waited for.
  if (arrived_ && !arrived_(*next)) {
    waiting_for_ = *next;  // asked again at the end of the next frame
    return;
  }
  waiting_for_.clear();
  // Cleared before loading, not after: a request made while the new scene starts must survive for
  // the next frame, and a scene that fails must not be tried again every frame.
  pending_.reset();
  pending_async_.reset();  // (after a plain load: the scene it was meant to replace is going anyway)
  try {
    load_now(*next);
  } catch (const SceneError& e) {
    log().error(std::string(Log::engine_prefix) + "scene not loaded: " + e.what());
  }
}

void SceneManager::load_now(int index) {
  auto n = resolve_request(index);
  if (!n) throw SceneError("no scene at position " + std::to_string(index) + " of the build list");
  load_now(*n);
}

// The new scene is read, checked and built in full before the old one is touched, so any error
// thrown up to that point leaves the active scene running. Unlike load, it reports an unknown name
// by throwing.
void SceneManager::load_now(std::string_view name) {
  int index = build_index(name);
  if (index < 0) throw SceneError("scene \"" + std::string(name) + "\" is not in the build list");
  std::filesystem::path file = scene_file(name);
  std::string label = file.string();
  json doc = read_json_file(file, label);
  if (!doc.is_object()) throw SceneError(label + ": expected a scene object");
  for (const auto& [key, value] : doc.items())
    if (key != "name" && key != "objects" && key != "materials")
      throw SceneError(label + ": unknown key \"" + key + "\"");
  if (doc.contains("name") && (!doc["name"].is_string() || doc["name"].get<std::string>() != name))
    throw SceneError(label + ": name: the file says it is not \"" + std::string(name) + "\"");
  if (!doc.contains("objects")) throw SceneError(label + ": objects: missing");

  if (!doc["objects"].is_array()) throw SceneError(label + ": objects: expected a list");
  auto next = std::make_unique<Scene>(std::string(name), index, file);
  try {
    // Comes before the build, because material fields look up names in the library. The library
    // belongs to the manager, so these definitions also apply to objects kept from earlier scenes.
    if (doc.contains("materials")) materials_.define(doc["materials"], label);
    SceneLoader loader(rt_, *this, label, *next);
    json expanded = json::array();
    for (const auto& node : doc["objects"])
      expanded.push_back(loader.expand(node, "object /" + text_or(node, "name", "?"), 0));
    loader.build(expanded, nullptr);
  } catch (const json::exception& e) {
    // A value of a shape no check above foresaw: still the file's fault, never the game's end.
    throw SceneError(label + ": " + e.what());
  }
  replace_active(std::move(next));
}

// Destroys the old scene, then starts the new one. The old scene is moved out of active_ first, so
// lookups made during its destruction no longer find it. The loop relies on destroy_now removing
// the object from roots_.
void SceneManager::replace_active(std::unique_ptr<Scene> next) {
  if (active_) {
    std::unique_ptr<Scene> old = std::move(active_);
    while (!old->roots_.empty()) rt_.destroy_now(*old->roots_.back());
  }
  active_ = std::move(next);
  // Components to start are collected over all roots before any is activated, so the first one to
  // run already finds the entire scene in place.
  std::vector<Component*> up, down;
  for (auto& r : active_->roots_) r->propagate_active(true, up, down);
  rt_.activate(up);
}

// Moves a whole tree to the persistent scene. A child cannot leave its parent, so its root is kept
// instead, with a warning. Calling it again for a kept tree changes nothing.
void SceneManager::keep_across_loads(Object& o) {
  Object* root = &o;
  while (root->parent_) root = root->parent_;
  if (root != &o)
    log().warning(std::string(Log::engine_prefix) + "only root objects survive scene loads; " +
                  "keeping " + root->path() + " for " + o.path());
  Scene* from = root->scene_;
  if (!from || from == persistent_.get()) return;
  auto& list = from->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() != root) continue;
    // Ownership is taken before the list entry is erased, as erasing it would otherwise destroy
    // the tree.
    std::unique_ptr<Object> moved = std::move(*it);
    list.erase(it);
    // Every object stores its own scene pointer, so the whole tree must be updated; one left out
    // would point to a scene that the next load deletes.
    walk_objects({moved.get()}, Walk::all, [&](Object& x) { x.scene_ = persistent_.get(); });
    persistent_->roots_.push_back(std::move(moved));
    return;
  }
}

// A child joins its parent's scene; a root goes to the active scene, or to the persistent one when
// none is loaded. The scene owns the object and the caller gets a plain pointer.
Object* SceneManager::create_object(std::string name, Object* parent) {
  Scene* scene = parent ? parent->scene_ : active_.get();
  if (!scene) scene = persistent_.get();
  auto made = std::make_unique<Object>(std::move(name));
  Object* o = made.get();
  o->parent_ = parent;
  o->scene_ = scene;
  (parent ? parent->children_ : scene->roots_).push_back(std::move(made));
  // The lists stay unused: a new object has no components yet, so there is nothing to activate.
  std::vector<Component*> up, down;
  o->propagate_active(parent ? parent->active_in_scene_ : true, up, down);
  return o;
}

// Adds a prefab to the running game, in the parent's scene when there is one. Throws SceneError
// for a prefab that cannot be read or built, after the partly built objects have been removed.
Object* SceneManager::instantiate(std::string_view prefab, Object* parent) {
  Scene* scene = parent ? parent->scene_ : active_.get();
  if (!scene) scene = persistent_.get();
  std::string label = "prefab " + std::string(prefab);
  SceneLoader loader(rt_, *this, label, *scene);
  // A description with only the "prefab" key sends this through the same expansion as an instance
  // written in a scene file.
  json node = {{"prefab", std::string(prefab)}};
  std::vector<Object*> made;
  try {
    json expanded = json::array({loader.expand(node, label, 0)});
    made = loader.build(expanded, parent);
  } catch (const json::exception& e) {
    throw SceneError(label + ": " + e.what());
  }
  if (made.empty()) return nullptr;
  Object* o = made.front();
  std::vector<Component*> up, down;
  // An object under an inactive parent starts inactive, whatever its own flag says.
  o->propagate_active(parent ? parent->active_in_scene_ : true, up, down);
  rt_.activate(up);
  return o;
}

Object* SceneManager::find(std::string_view path) const {
  // The active scene comes first, so its object hides a persistent one with the same path.
  if (active_)
    if (Object* o = active_->find(path)) return o;
  return persistent_->find(path);
}

std::vector<Object*> SceneManager::roots() const {
  std::vector<Object*> out;
  if (active_)
    for (auto& r : active_->roots_) out.push_back(r.get());
  for (auto& r : persistent_->roots_) out.push_back(r.get());
  return out;
}

void SceneManager::unload_all() {
  // Pending requests go first, so no later end of frame brings a scene back. Persistent objects
  // are destroyed last and are still there while the active scene goes down.
  pending_.reset();
  pending_async_.reset();
  waiting_for_.clear();
  if (active_) {
    while (!active_->roots_.empty()) rt_.destroy_now(*active_->roots_.back());
    active_.reset();
  }
  while (!persistent_->roots_.empty()) rt_.destroy_now(*persistent_->roots_.back());
}

// Reads each prefab once and keeps only its "object" part. Failures are not cached, so a corrected
// file is read at the next request. The reference holds until set_data_root clears the cache.
const json& SceneManager::prefab_json(const std::string& relative) {
  auto it = prefab_cache_.find(relative);
  if (it != prefab_cache_.end()) return it->second;
  // Subfolders are allowed, so "props/door" is read from scenes/prefabs/props/door.json, but a
  // name may not climb out of the prefabs folder or be an absolute path.
  if (relative.empty() || relative.find("..") != std::string::npos || relative.front() == '/')
    throw SceneError("prefab \"" + relative + "\": not a prefab name");
  std::filesystem::path file = data_root_ / "scenes" / "prefabs" / (relative + ".json");
  json doc = read_json_file(file, file.string());
  if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object())
    throw SceneError(file.string() + ": expected {\"object\": {...}}");
  return prefab_cache_.emplace(relative, doc["object"]).first->second;
}

}  // namespace engine

namespace engine {

namespace {

// Every field of a component type, its bases' included (class-wide ones left out).
void each_field(const TypeInfo* type, const std::function<void(const FieldInfo&)>& fn) {
  // Goes from the type itself up through its bases, so inherited fields come after the type's own.
  for (const TypeInfo* t = type; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (!f.is_static) fn(f);
}

// Points object and component ids of the original's tree at their copies.
bool remap(Value& v, const std::map<Id, Id>& objects, const std::map<Id, Id>& components) {
  bool changed = false;
  if (v.kind == Value::Kind::object) {
    // An id missing from the map belongs to something outside the copied tree and stays as it is,
    // so the copy goes on referring to the same outside object.
    if (auto it = objects.find(v.id); it != objects.end()) v.id = it->second, changed = true;
  } else if (v.kind == Value::Kind::component) {
    if (auto it = components.find(v.id); it != components.end()) v.id = it->second, changed = true;
  } else if (v.kind == Value::Kind::list) {
    // The call stands before the ||, so it runs for each element. The other way round, the first
    // changed element would stop the rest of the list from being remapped.
    for (Value& e : v.list) changed = remap(e, objects, components) || changed;
  }
  return changed;
}

}  // namespace

// Copies a live tree in two passes, objects then fields, and activates it at the end. The copy
// becomes a root of the active scene, even when the original is a child or persistent.
Object* SceneManager::clone(const Object& original, glm::vec3 position, glm::quat rotation) {
  Scene* scene = active_ ? active_.get() : persistent_.get();
  std::map<Id, Id> objects, components;
  std::vector<std::pair<const Component*, Component*>> pairs;

  // The tree first, without running anything.
  std::function<std::unique_ptr<Object>(const Object&, Object*)> copy_tree =
      [&](const Object& from, Object* parent) {
        auto made = std::make_unique<Object>(from.name_);
        Object* o = made.get();
        o->tag_ = from.tag_;
        o->active_self_ = from.active_self_;
        o->parent_ = parent;
        o->scene_ = scene;
        o->local_position_ = from.local_position_;
        o->local_rotation_ = from.local_rotation_;
        o->local_scale_ = from.local_scale_;
        // Filled for the whole tree before any field is copied, so a reference to an object
        // visited later is found too.
        objects[from.id()] = o->id();
        for (const auto& c : from.components_) {
          Component* copy = rt_.create_component(*o, c->type());
          if (!copy) continue;
          copy->enabled_ = c->enabled_;
          components[c->id()] = copy->id();
          pairs.emplace_back(c.get(), copy);
        }
        for (const auto& child : from.children_) o->children_.push_back(copy_tree(*child, o));
        return made;
      };
  std::unique_ptr<Object> root = copy_tree(original, nullptr);
  // Only the root is renamed; children keep their names, so relative paths inside the copy still
  // work.
  root->name_ = original.name_ + "(Clone)";
  // The copy has no parent, so its local position and rotation are also those in the scene. Scale
  // stays the original's local one.
  root->local_position_ = position;
  root->local_rotation_ = glm::normalize(rotation);

  // Then the fields, with references into the original's tree moved to the copy.
  for (const auto& pair : pairs) {
    // Named copies, not structured bindings: clang 14 cannot capture those in a lambda.
    auto* const from = pair.first;
    auto* const to = pair.second;
    each_field(&from->type(), [&](const FieldInfo& f) {
      // A direct copy is preferred; without one the value travels through get and set, and a
      // refusal is logged while the other fields go on.
      if (f.copy) {
        f.copy(from, to);
      } else if (f.set) {
        std::string err = f.set(to, f.get(from));
        if (!err.empty())
          log().warning(std::string(Log::engine_prefix) + "copy of " + original.path() +
                        ": field " + f.name + " not copied: " + err);
      }
      // Remapping has to write the value back, so fields without a setter keep what the copy gave
      // them.
      if (!f.set) return;
      Value v = f.get(to);
      // Written a second time only if an id changed. If a child's field names its own root, say id
      // 7 copied as 20, it first receives 7 and is then set to 20.
      if (remap(v, objects, components)) f.set(to, v);
    });
  }

  Object* o = root.get();
  // Joins the scene only when all fields are set, so lookups by path never meet a half-copied
  // tree.
  scene->roots_.push_back(std::move(root));
  o->mark_transform_changed();
  std::vector<Component*> up, down;
  o->propagate_active(true, up, down);
  rt_.activate(up);
  return o;
}

}  // namespace engine
