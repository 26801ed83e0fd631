#pragma once
// One scenario file being played: its fresh process state, what its lines find in the scene
// (targets, fields, values) and the checks they count. The commands of the language (see
// scenario_commands.h) run against it.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "platform/headless/scenario.h"
#include "platform/headless/scenario_runner.h"

namespace headless {

// A runtime problem in one line: a target that finds nothing, an unknown operation. It counts
// as a failed check, and the file goes on.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How values are written in messages.
std::string number_text(double d);
std::string vec_text(glm::vec3 v);
std::string in_quotes(const std::string& s);
std::string bool_text(bool b);

class Session {
 public:
  Session(const ScenarioOptions& options, std::ostream& out) : options_(options), out_(out) {}
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void run_file(const std::string& file);
  int passed() const { return passed_; }
  int failed() const { return failed_; }
  bool unreadable() const { return unreadable_; }

  // What a target finds.
  struct Found {
    engine::Object* object = nullptr;
    engine::Component* component = nullptr;
  };
  // A field a target names, of one component or class-wide.
  struct FieldRef {
    const engine::FieldInfo* field = nullptr;
    engine::Component* owner = nullptr;  // none for class-wide fields
    std::optional<int> index;
    std::string text;
  };

  // The process state of a new file, and of the game's next run on the same device.
  void fresh();
  void restart();
  void frames(int64_t n, double dt);

  Found resolve(const TargetSpec& t);
  engine::Object& object_of(const TargetSpec& t);
  engine::Component& component_of(const TargetSpec& t);
  template <typename T>
  T& find_on(const TargetSpec& t, const char* what, bool search_children = true);
  engine::Collider* collider_of(const TargetSpec& t, bool prefer_trigger);
  engine::Component* the_one(const engine::TypeInfo& type, const std::string& text);
  const engine::TypeInfo& type_named(const std::string& name, const std::string& text, bool roles);
  FieldRef field_ref(const TargetSpec& t);
  engine::Value read_field(const FieldRef& f);
  engine::Value literal_value(const Literal& l);
  bool same_target(const engine::Value& field_value, const engine::Value& expected);
  nlohmann::json dump_object(const engine::Object& o);

  // One expectation: passes, or prints "FILE:LINE: expected ..., found ...".
  void check(bool ok, const std::string& expected, const std::string& found);
  std::ostream& out() { return out_; }

  // The log and the positions as at the last `mark` (or the file's start), and how far `log`
  // has printed.
  std::size_t mark_log = 0, printed_log = 0;
  std::map<uint64_t, glm::vec3> marked;
  static uint64_t key_of(engine::Id id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
  }

 private:
  void error(const std::string& message);

  const ScenarioOptions& options_;
  std::ostream& out_;
  std::filesystem::path temp_dir_;
  std::string file_;
  int line_ = 0;
  int passed_ = 0, failed_ = 0;
  bool unreadable_ = false;
};

template <typename T>
T& Session::find_on(const TargetSpec& t, const char* what, bool search_children) {
  Found f = resolve(t);
  if (f.component)
    if (auto* typed = dynamic_cast<T*>(f.component)) return *typed;
  T* c = f.object->template get_component<T>();
  if (!c && search_children) c = f.object->template get_component_in_children<T>(true);
  if (!c) throw LineError("target " + t.text + ": no " + what + " on " + f.object->path());
  return *c;
}

}  // namespace headless
