#pragma once
// Scenes and the scene manager: JSON scene files with prefabs and overrides, a build list,
// loads by name or position at the end of the frame, asynchronous loads, objects kept across
// loads, and the active scene.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/object.h"

namespace engine {

class Material;
class Runtime;

// A scene file that was refused. The message names the file, the object path and the field.
struct SceneError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses the text of a scene, prefab, build list or materials file named `label`. Refuses,
// naming the file and line, text that is not JSON, numbers beyond a double and nesting deeper
// than the loader walks safely.
nlohmann::json parse_json_text(const std::string& text, const std::string& label);

class Scene {
 public:
  Scene(std::string name, int build_index, std::filesystem::path file)
      : name_(std::move(name)), build_index_(build_index), file_(std::move(file)) {}
  const std::string& name() const { return name_; }
  int build_index() const { return build_index_; }
  const std::filesystem::path& file() const { return file_; }
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  // "/Root/Child" (or "Root/Child"); a segment "#N" stands for the child at index N.
  Object* find(std::string_view path) const;
  Object* find_root(std::string_view name) const;

 private:
  friend class SceneManager;
  friend class SceneLoader;
  friend class Object;
  friend class Runtime;
  std::string name_;
  int build_index_;
  std::filesystem::path file_;
  std::vector<std::unique_ptr<Object>> roots_;
};

// Named materials shared by every renderer that uses them.
class MaterialLibrary {
 public:
  std::shared_ptr<Material> find(std::string_view name) const;
  std::shared_ptr<Material> get_or_create(std::string_view name);
  // {"name": {"color": [r,g,b,a], "texture": "file.png", ...}}; throws SceneError naming `where`.
  void define(const nlohmann::json& materials, const std::string& where);
  void clear() { materials_.clear(); }

 private:
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
};

class SceneManager {
 public:
  explicit SceneManager(Runtime& runtime);
  ~SceneManager();

  // The folder that holds scenes/ (with build.json and the scene files), prefabs/ and assets/.
  void set_data_root(std::filesystem::path root);
  const std::filesystem::path& data_root() const { return data_root_; }
  // Reads scenes/build.json: {"scenes": ["First", "Main", ...]}. Throws SceneError.
  void load_build_list();
  const std::vector<std::string>& build_list() const { return build_list_; }
  int build_index(std::string_view name) const;  // -1 when not in the list
  std::filesystem::path scene_file(std::string_view name) const;

  // Requests, carried out at the end of the frame (the asynchronous one a frame later).
  // A name or position not in the build list is logged and ignored.
  void load(std::string_view name);
  void load(int build_index);
  void load_async(std::string_view name);
  void load_async(int build_index);
  bool load_pending() const { return pending_.has_value() || pending_async_.has_value(); }
  // Where a scene's files may arrive after the game has started (a browser page fetches the
  // levels while the menu runs): a requested load is carried out only once `arrived(name)`
  // says so, the request kept till then. No check: every load goes ahead.
  void set_arrival_check(std::function<bool(const std::string&)> arrived) { arrived_ = std::move(arrived); }
  // The scene a request waits for (its files not yet arrived); empty when none waits.
  const std::string& waiting_for() const { return waiting_for_; }

  // Loads at once: creation and enable steps now, opening steps with the next frame.
  // Throws SceneError when the file is refused; the current scene then stays.
  void load_now(std::string_view name);
  void load_now(int build_index);

  Scene* active() const { return active_.get(); }
  Scene& persistent() { return *persistent_; }
  // Moves a root object into the persistent root, so that scene loads keep it.
  void keep_across_loads(Object& o);

  // Creates an object at run time (active), under `parent` or as a root of the active scene.
  Object* create_object(std::string name, Object* parent = nullptr);
  // Instantiates a prefab file (relative to the data root) under `parent`, or as a root.
  Object* instantiate(std::string_view prefab, Object* parent = nullptr);
  // Copies `original` with its children and components (every field the scenes set) as a new
  // root of the active scene at a world position and rotation. References that point into the
  // original's tree point into the copy's; others stay. The copy keeps the original's own
  // active flag; it is named "NAME(Clone)".
  Object* clone(const Object& original, glm::vec3 position, glm::quat rotation);

  // Finds "/Root/Child" in the active scene, then in the persistent root.
  Object* find(std::string_view path) const;
  // Every root: the active scene's, then the persistent ones.
  std::vector<Object*> roots() const;

  MaterialLibrary& materials() { return materials_; }

  // End of frame: carries out pending loads.
  void end_of_frame();
  // Destroys every scene, persistent root included.
  void unload_all();

  // Parsed prefab files, shared across loads.
  const nlohmann::json& prefab_json(const std::string& relative);

 private:
  struct Request {
    std::string name;
    int frames_left;
  };
  std::optional<std::string> resolve_request(std::string_view name) const;
  std::optional<std::string> resolve_request(int index) const;
  void replace_active(std::unique_ptr<Scene> next);

  Runtime& rt_;
  std::filesystem::path data_root_;
  std::vector<std::string> build_list_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::optional<Request> pending_;
  std::optional<Request> pending_async_;
  MaterialLibrary materials_;
  std::map<std::string, nlohmann::json> prefab_cache_;
  std::function<bool(const std::string&)> arrived_;
  std::string waiting_for_;
};

}  // namespace engine
