#include "platform/headless/scenario_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "platform/ads/mediation.h"
#include "platform/analytics/analytics.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/headless/scenario.h"

namespace headless {

namespace {

using engine::Component;
using engine::Object;
using engine::Value;

// A runtime problem in one line: a target that finds nothing, an unknown operation. It counts
// as a failed check, and the file goes on.
struct LineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Six significant digits, so 0.1f widened to double prints as 0.1 and not as 0.100000001. Two
// values that differ only beyond the sixth digit print alike, so a failed check can show the same
// number on both sides.
std::string number_text(double d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", d);
  return buf;
}

std::string vec_text(glm::vec3 v) {
  return number_text(v.x) + " " + number_text(v.y) + " " + number_text(v.z);
}

std::string in_quotes(const std::string& s) { return "\"" + s + "\""; }

std::string bool_text(bool b) { return b ? "true" : "false"; }

// Lives for a whole batch of files: the pass and fail counters add up over them, while the marks
// are set again by fresh at the start of each file. It keeps references to the options and the
// output stream, so both must outlive it.
class Runner {
 public:
  Runner(const ScenarioOptions& options, std::ostream& out) : options_(options), out_(out) {}
  ~Runner() {
    // Only a folder made by fresh is removed; temp_dir_ stays empty when the caller supplied
    // data_dir. The error_code form keeps a failed removal from throwing out of the destructor.
    if (!temp_dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(temp_dir_, ec);
    }
  }

  void run_file(const std::string& file);
  int passed() const { return passed_; }
  int failed() const { return failed_; }
  bool unreadable() const { return unreadable_; }

 private:
  // What resolve hands back. The object is set on every normal return; the component is set only
  // when the target named or referred to a component, which lets callers tell "this object" from
  // "this component on it".
  struct Found {
    Object* object = nullptr;
    Component* component = nullptr;
  };
  // A field together with the instance to read it from. The text is the target as written and
  // serves the messages; the index is set only when one item of a list is meant.
  struct FieldRef {
    const engine::FieldInfo* field = nullptr;
    Component* owner = nullptr;  // none for class-wide fields
    std::optional<int> index;
    std::string text;
  };

  void fresh();
  void restart();
  void execute(const Command& c);
  void expect(const Command& c);
  void frames(int64_t n, double dt);

  Found resolve(const TargetSpec& t);
  Object& object_of(const TargetSpec& t);
  Component& component_of(const TargetSpec& t);
  // Finds a T for a target; the word passed as what goes into the error message and has no part in
  // the search.
  template <typename T>
  T& find_on(const TargetSpec& t, const char* what, bool search_children = true);
  engine::Collider* collider_of(const TargetSpec& t, bool prefer_trigger);
  Component* the_one(const engine::TypeInfo& type, const std::string& text);
  const engine::TypeInfo& type_named(const std::string& name, const std::string& text, bool roles);
  FieldRef field_ref(const TargetSpec& t);
  Value read_field(const FieldRef& f);
  Value literal_value(const Literal& l);
  bool same_target(const Value& field_value, const Value& expected);
  nlohmann::json dump_object(const Object& o);

  void check(bool ok, const std::string& expected, const std::string& found);
  void error(const std::string& message);

  const ScenarioOptions& options_;
  std::ostream& out_;
  // Made at most once and reused for the later files and for the fresh command; the store inside
  // is emptied each time.
  std::filesystem::path temp_dir_;
  std::string file_;
  // Set by run_file before each command, so that check and error can name the place without being
  // handed it.
  int line_ = 0;
  int passed_ = 0, failed_ = 0;
  bool unreadable_ = false;
  // Positions in the engine log. Log expectations look only at lines from mark_log_ on, and the
  // log command prints from printed_log_ on. The mark command moves the first alone, so marking
  // does not hide lines from a later log command.
  std::size_t mark_log_ = 0, printed_log_ = 0;
  // Object positions at the last mark, keyed by key_of. It holds no pointers, so objects destroyed
  // since the mark leave nothing dangling here.
  std::map<uint64_t, glm::vec3> marked_;
};

// Packs the index into the high 32 bits and the generation into the low ones: index 2, generation
// 5 gives 0x0000000200000005. An index reused under a new generation therefore gets another key
// and does not inherit the old object's marked position.
uint64_t key_of(engine::Id id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

// A pass is silent and only counted. A failure prints one line with file and line number and
// returns normally, so the commands after it still run.
void Runner::check(bool ok, const std::string& expected, const std::string& found) {
  if (ok) {
    ++passed_;
    return;
  }
  ++failed_;
  out_ << file_ << ":" << line_ << ": expected " << expected << ", found " << found << "\n";
}

void Runner::error(const std::string& message) {
  ++failed_;
  out_ << file_ << ":" << line_ << ": " << message << "\n";
}

// Brings the engine to the state a scenario starts from: reset runtime, no input, empty store,
// build list loaded, marks at the present. A LineError from here makes the whole file unreadable
// when run_file calls it before the first command, but is just one failed line when the fresh
// command does.
void Runner::fresh() {
  engine::Runtime& rt = engine::runtime();
  rt.reset();
  engine::input().clear();
  std::filesystem::path dir;
  if (options_.data_dir) {
    dir = *options_.data_dir;
  } else {
    // The folder is kept for the Runner's lifetime, so a second file or a fresh command reuses it
    // and does not make another.
    if (temp_dir_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "loadspot-scenario-XXXXXX").string();
      std::vector<char> buf(pattern.begin(), pattern.end());
      // mkdtemp overwrites the X characters in place and needs a writable, null-terminated buffer,
      // which is why the pattern is copied into a vector. It returns null on failure.
      buf.push_back('\0');
      if (!mkdtemp(buf.data())) throw LineError("cannot make a temporary folder for the store");
      temp_dir_ = buf.data();
    }
    dir = temp_dir_;
  }
  std::filesystem::path file = dir / engine::Preferences::file_name;
  // The store is opened only when its path changes; with one folder for the whole batch that
  // happens for the first file and is skipped after it unless the runtime has moved to another
  // file.
  if (rt.prefs().file() != file) rt.prefs().open(file);
  // Clearing and then saving at once empties the store on disk as well as in memory, so values
  // left by an earlier scenario, or already present in data_dir, do not leak into this one.
  rt.prefs().clear();
  rt.prefs().save();
  // The root has to be set before the build list is loaded from it.
  rt.scenes().set_data_root(options_.assets);
  try {
    rt.scenes().load_build_list();
  } catch (const engine::SceneError& e) {
    // Turned into a LineError because run_file catches only that type around its own call to
    // fresh; a SceneError would pass straight through it.
    throw LineError(e.what());
  }
  // File reads complete in the frame after they were asked for, as a fixed frame time expects.
  rt.web().set_wait_for_workers(true);
  // Both positions start at the present end of the log, so lines written by earlier files, and by
  // the setup above, match no expectation of this one.
  mark_log_ = printed_log_ = engine::log().size();
  marked_.clear();
}

// The next run of the game on the same device: everything starts again except the store.
void Runner::restart() {
  // The store is saved before the reset so that values set so far are on disk for the next run.
  // Unlike fresh, this neither clears the store nor sets the data root or loads the build list
  // again, and it leaves the log positions where they were. The marked positions are dropped,
  // since they belong to objects of the run that ended: expect moved needs a new mark after a
  // restart.
  engine::Runtime& rt = engine::runtime();
  rt.prefs().save();
  rt.reset();
  engine::input().clear();
  rt.web().set_wait_for_workers(true);
  marked_.clear();
}

// Each early return sets unreadable_ and leaves the failure count alone, which run_scenarios
// reports through a separate exit code.
void Runner::run_file(const std::string& file) {
  file_ = file;
  line_ = 0;
  std::error_code ec;
  // Tested before opening because on some platforms a stream opens a folder without complaint and
  // fails only on reading. With the error_code form a missing path gives false here and falls
  // through to the check on the stream.
  if (std::filesystem::is_directory(file, ec)) {
    out_ << file << ": is a folder, not a scenario file\n";
    unreadable_ = true;
    return;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out_ << file << ": cannot be read\n";
    unreadable_ = true;
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  Script script;
  try {
    // The whole text is parsed before the engine is touched, so a syntax error on the last line
    // means that none of the commands runs.
    script = parse_script(file, buffer.str());
  } catch (const ScenarioSyntaxError& e) {
    out_ << e.what() << "\n";
    unreadable_ = true;
    return;
  }
  try {
    fresh();
  } catch (const LineError& e) {
    out_ << file << ": " << e.what() << "\n";
    unreadable_ = true;
    return;
  }
  for (const Command& c : script.commands) {
    // Must be set before execute, because failures found inside it are printed with this number.
    line_ = c.line;
    try {
      execute(c);
    } catch (const LineError& e) {
      error(e.what());
    } catch (const engine::SceneError& e) {
      error(e.what());
    }
  }
  // Leaves the final preferences on disk, where they can be looked at afterwards if data_dir was
  // given.
  engine::runtime().prefs().save();
}

// ----------------------------------------------------------------------------------------------
// Targets

const engine::TypeInfo& Runner::type_named(const std::string& name, const std::string& text,
                                           bool roles) {
  // With roles allowed, a role wins over a type of the same name. Only the component steps in
  // resolve ask for roles; a type at the start of a target is looked up by type name alone.
  if (roles)
    if (const engine::TypeInfo* r = engine::find_role(name)) return *r;
  const engine::TypeInfo* t = engine::find_type(name);
  if (!t) throw LineError("target " + text + ": unknown type " + name);
  return *t;
}

namespace {
// Visits objects depth first, parents before children and siblings in order. Children are pushed
// in reverse so that the first one is popped first: a root A with children B and C is visited as
// A, B, C. The children are read after the callback returns, so the callback must not destroy the
// object it is given. Nothing is filtered by active state; callers test that themselves.
template <typename F>
void each_object(F&& f) {
  for (Object* root : engine::runtime().scenes().roots()) {
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      f(*o);
      const auto& children = o->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
  }
}
}  // namespace

// Picks the single component of a type, or of a type derived from it, in the scene. Components on
// active objects take precedence: one active and two inactive give the active one, but two
// inactive alone are ambiguous and throw. Whether a component is itself enabled plays no part, and
// two on the same object count as two.
Component* Runner::the_one(const engine::TypeInfo& type, const std::string& text) {
  std::vector<Component*> active, all;
  each_object([&](Object& o) {
    for (const auto& c : o.components()) {
      if (!c->type().is_a(type)) continue;
      all.push_back(c.get());
      if (o.active_in_scene()) active.push_back(c.get());
    }
  });
  const std::vector<Component*>& pick = active.empty() ? all : active;
  if (pick.empty()) throw LineError("target " + text + ": no " + type.name + " in the scene");
  if (pick.size() > 1) {
    std::string where;
    // Names at most three of the candidates, to keep the message on one readable line.
    for (std::size_t k = 0; k < pick.size() && k < 3; ++k)
      where += (k ? ", " : "") + pick[k]->object().path();
    throw LineError("target " + text + ": more than one " + type.name + " (" + where + ")");
  }
  return pick.front();
}

Runner::FieldRef Runner::field_ref(const TargetSpec& t) {
  FieldRef f;
  f.text = t.text;
  const engine::TypeInfo& type = type_named(t.type, t.text, false);
  f.field = type.field(t.field);
  if (!f.field) throw LineError("target " + t.text + ": " + type.name + " has no field " + t.field);
  // A class-wide field needs no instance, so it can be read when the scene holds no such
  // component, or several, where the_one would throw.
  if (!f.field->is_static) f.owner = the_one(type, t.text);
  f.index = t.index;
  return f;
}

// Returns the whole field value, or one item of it when the reference has an index. For a list of
// two items, index 1 gives the last and index 2 throws. The owner passed to get is null for
// class-wide fields.
Value Runner::read_field(const FieldRef& f) {
  Value v = f.field->get(f.owner);
  if (!f.index) return v;
  if (v.kind != Value::Kind::list) throw LineError("target " + f.text + ": the field is not a list");
  if (*f.index >= static_cast<int>(v.list.size()))
    throw LineError("target " + f.text + ": index " + std::to_string(*f.index) + " past the end (" +
                    std::to_string(v.list.size()) + " items)");
  return v.list[static_cast<std::size_t>(*f.index)];
}

// Finds a starting point from the target's base, then walks its steps from there. It throws
// LineError instead of returning a null object, so callers dereference the result without a test.
// Nothing is remembered between calls: the same text can find another object after a scene load.
Runner::Found Runner::resolve(const TargetSpec& t) {
  Found found;
  engine::SceneManager& scenes = engine::runtime().scenes();
  switch (t.base) {
    case TargetSpec::Base::path: {
      // Only the first part of the path is matched here, against the roots; the way further down
      // is walked by the steps below. If several roots share the name, the first one wins.
      for (Object* root : scenes.roots())
        if (root->name() == t.path.front()) {
          found.object = root;
          break;
        }
      if (!found.object) throw LineError("target " + t.text + ": no object /" + t.path.front());
      break;
    }
    case TargetSpec::Base::field: {
      // A field can lead to an object in two ways, by a component or by an object reference. A
      // reference that no longer finds anything is reported apart from an empty field, since the
      // first means that something was destroyed.
      Value v = read_field(field_ref(t));
      if (v.kind == Value::Kind::component) {
        found.component = engine::value_component(v);
        if (!found.component) throw LineError("target " + t.text + ": refers to a destroyed component");
        found.object = &found.component->object();
      } else if (v.kind == Value::Kind::object) {
        found.object = engine::value_object(v);
        if (!found.object) throw LineError("target " + t.text + ": refers to a destroyed object");
      } else if (v.kind == Value::Kind::none) {
        throw LineError("target " + t.text + ": is empty");
      } else {
        throw LineError("target " + t.text + ": holds " + v.describe() + ", not an object");
      }
      break;
    }
    case TargetSpec::Base::type: {
      found.component = the_one(type_named(t.type, t.text, false), t.text);
      found.object = &found.component->object();
      break;
    }
    case TargetSpec::Base::tag: {
      // The index counts active objects with the tag in the order of each_object, starting at 0,
      // which is also the default. With want at 1, the first match only raises seen to 1 and the
      // second is taken. The walk cannot be stopped early, so once an object is found the callback
      // just returns; when none is found, seen is the full count for the message.
      int want = t.index.value_or(0), seen = 0;
      each_object([&](Object& o) {
        if (found.object || !o.active_in_scene() || o.tag() != t.tag) return;
        if (seen++ == want) found.object = &o;
      });
      if (!found.object)
        throw LineError("target " + t.text + ": " + std::to_string(seen) +
                        " active object(s) tagged " + t.tag);
      break;
    }
  }
  // Each step starts from the object reached so far. The parent and child steps clear the
  // component, so a target that ends in one of them means the object and not a component passed on
  // the way.
  for (const auto& step : t.steps) {
    Object* o = found.object;
    switch (step.kind) {
      case TargetSpec::Step::Kind::parent:
        found = Found{o->parent(), nullptr};
        if (!found.object) throw LineError("target " + t.text + ": " + o->path() + " has no parent");
        break;
      case TargetSpec::Step::Kind::child_index:
        found = Found{o->child(static_cast<std::size_t>(step.index)), nullptr};
        if (!found.object)
          throw LineError("target " + t.text + ": " + o->path() + " has " +
                          std::to_string(o->child_count()) + " children, no child " +
                          std::to_string(step.index));
        break;
      case TargetSpec::Step::Kind::child_name:
        found = Found{o->find_child(step.name), nullptr};
        if (!found.object) throw LineError("target " + t.text + ": no " + o->path() + "/" + step.name);
        break;
      case TargetSpec::Step::Kind::component: {
        const engine::TypeInfo& type = type_named(step.name, t.text, true);
        Component* c = o->get_component(type);
        // The object's own component is preferred, then one further down. In the second case the
        // found object becomes the child that carries it, so later steps continue from that child
        // and not from where the search began.
        if (!c) c = o->get_component_in_children(type, true);
        if (!c) throw LineError("target " + t.text + ": no " + step.name + " on " + o->path());
        found = Found{&c->object(), c};
        break;
      }
    }
  }
  return found;
}

Object& Runner::object_of(const TargetSpec& t) { return *resolve(t).object; }

// A bare object is accepted only if it has exactly one component, as there is then nothing to
// choose. With none or with several it throws and asks for a name.
Component& Runner::component_of(const TargetSpec& t) {
  Found f = resolve(t);
  if (f.component) return *f.component;
  if (f.object->components().size() == 1) return *f.object->components().front();
  throw LineError("target " + t.text + ": an object; name its component with :Type");
}

// Tries the component named by the target, then the object's own T, then one in its children. A
// named component of another type is not an error: it only means that the search goes on from its
// object.
template <typename T>
T& Runner::find_on(const TargetSpec& t, const char* what, bool search_children) {
  Found f = resolve(t);
  if (f.component)
    if (auto* typed = dynamic_cast<T*>(f.component)) return *typed;
  T* c = f.object->get_component<T>();
  if (!c && search_children) c = f.object->get_component_in_children<T>(true);
  if (!c) throw LineError("target " + t.text + ": no " + what + " on " + f.object->path());
  return *c;
}

// A collider named outright is used whatever its kind. Otherwise prefer_trigger picks the first
// trigger among the object's own colliders, but it is only a preference: without one, the first
// own collider is returned, and after that one from the children.
engine::Collider* Runner::collider_of(const TargetSpec& t, bool prefer_trigger) {
  Found f = resolve(t);
  if (f.component)
    if (auto* c = dynamic_cast<engine::Collider*>(f.component)) return c;
  auto own = f.object->get_components<engine::Collider>();
  if (prefer_trigger)
    for (auto* c : own)
      if (c->is_trigger) return c;
  if (!own.empty()) return own.front();
  if (auto* c = f.object->get_component_in_children<engine::Collider>(true)) return c;
  throw LineError("target " + t.text + ": no collider on " + f.object->path());
}

// A target literal is resolved when the command runs, not when the file is parsed, so it can name
// objects created by earlier lines. It becomes a component value if the target gave a component
// and an object value otherwise.
Value Runner::literal_value(const Literal& l) {
  switch (l.kind) {
    case Literal::Kind::none: return Value::none();
    case Literal::Kind::boolean: return Value::boolean(l.b);
    case Literal::Kind::integer: return Value::integer(l.i);
    case Literal::Kind::real: return Value::real(l.d);
    case Literal::Kind::text: return Value::text(l.s);
    case Literal::Kind::target: {
      Found f = resolve(l.target);
      return f.component ? Value::component(f.component->id()) : Value::object(f.object->id());
    }
  }
  return Value::none();
}

// Expecting none also accepts a reference whose object is gone, as well as a field that was never
// filled. Two components must be the very same one; if either side gives no component, the objects
// behind the two values are compared, and two nulls do not count as equal.
bool Runner::same_target(const Value& field_value, const Value& expected) {
  if (expected.kind == Value::Kind::none)
    return field_value.kind == Value::Kind::none || !engine::value_object(field_value);
  Component* fc = engine::value_component(field_value);
  Component* ec = engine::value_component(expected);
  if (fc && ec) return fc == ec;
  Object* fo = engine::value_object(field_value);
  return fo && fo == engine::value_object(expected);
}

// ----------------------------------------------------------------------------------------------
// Commands

void Runner::frames(int64_t n, double dt) {
  engine::Runtime& rt = engine::runtime();
  for (int64_t k = 0; k < n; ++k) {
    rt.frame(static_cast<float>(dt));
    engine::input().end_frame();
    // Work the analytics SDK finishes on its own threads is in before the next line is checked.
    analytics::sdk().wait_idle();
  }
}

// Describes an object and everything below it. "active" is the object's own flag, "shown" takes
// its ancestors into account. The tag, the components and the children are left out when there is
// nothing to tell.
nlohmann::json Runner::dump_object(const Object& o) {
  nlohmann::json j;
  j["name"] = o.name();
  if (o.tag() != "Untagged") j["tag"] = o.tag();
  j["active"] = o.active_self();
  j["shown"] = o.active_in_scene();
  j["position"] = {o.position().x, o.position().y, o.position().z};
  nlohmann::json comps = nlohmann::json::array();
  for (const auto& c : o.components()) {
    nlohmann::json cj;
    cj["type"] = c->type().name;
    cj["enabled"] = c->enabled();
    // Walks from the component's own type up through its bases, so inherited fields are listed
    // too. A base field with the same name as a derived one is written later and replaces it.
    // Class-wide fields are skipped, since they do not belong to this instance.
    for (const engine::TypeInfo* t = &c->type(); t; t = t->base)
      for (const auto& f : t->fields)
        if (!f.is_static) cj["fields"][f.name] = f.get(c.get()).describe();
    comps.push_back(cj);
  }
  if (!comps.empty()) j["components"] = comps;
  nlohmann::json children = nlohmann::json::array();
  for (const auto& ch : o.children()) children.push_back(dump_object(*ch));
  if (!children.empty()) j["children"] = children;
  return j;
}

void Runner::execute(const Command& c) {
  engine::Runtime& rt = engine::runtime();
  const std::string& v = c.verb;
  if (v == "expect") {
    expect(c);
  } else if (v == "fresh") {
    fresh();
  } else if (v == "restart") {
    restart();
  } else if (v == "pref") {
    const std::string& kind = c.names[0];
    const std::string& key = c.names[1];
    const Literal& l = c.literals[0];
    if (kind == "int") {
      if (l.i < INT32_MIN || l.i > INT32_MAX) throw LineError("pref int: " + l.written + " does not fit 32 bits");
      rt.prefs().set_int(key, static_cast<int32_t>(l.i));
    } else if (kind == "float") {
      rt.prefs().set_float(key, static_cast<float>(l.kind == Literal::Kind::integer ? l.i : l.d));
    } else {
      rt.prefs().set_text(key, l.s);
    }
  } else if (v == "load") {
    const std::string& scene = c.names[0];
    if (scene.size() > 1 && scene[0] == '#') {
      char* end = nullptr;
      long index = std::strtol(scene.c_str() + 1, &end, 10);
      if (*end != '\0') throw LineError("load: bad position " + scene);
      rt.scenes().load_now(static_cast<int>(index));
    } else {
      rt.scenes().load_now(scene);
    }
  } else if (v == "frame") {
    frames(c.count.value_or(1), c.dt.value_or(1.0 / 60.0));
  } else if (v == "run") {
    double dt = c.dt.value_or(1.0 / 60.0);
    if (dt <= 0.0) throw LineError("run: dt must be above 0");
    frames(static_cast<int64_t>(std::ceil(c.numbers[0] / dt - 1e-9)), dt);
  } else if (v == "timescale") {
    rt.time().time_scale = static_cast<float>(c.numbers[0]);
  } else if (v == "background") {
    rt.application_paused(*c.flag);
  } else if (v == "audio") {
    if (c.names[0] == "paused") rt.audio().set_paused(*c.flag);
    else rt.audio().set_master_volume(static_cast<float>(c.numbers[0]));
  } else if (v == "press") {
    Object& o = object_of(c.targets[0]);
    auto* button = o.get_component<engine::Button>();
    if (!button) throw LineError("press " + c.targets[0].text + ": no button on " + o.path());
    if (!o.active_in_scene() || !button->enabled())
      throw LineError("press " + c.targets[0].text + ": the button " + o.path() +
                      " is not shown, so no player can press it");
    button->press();
  } else if (v == "call") {
    Component& target = component_of(c.targets[0]);
    const engine::OperationInfo* op = target.type().operation(c.names[0]);
    if (!op) throw LineError("call: " + target.type().name + " has no operation " + c.names[0]);
    Value arg = c.literals.empty() ? Value::none() : literal_value(c.literals[0]);
    if (op->has_argument && arg.kind == Value::Kind::none && c.literals.empty())
      throw LineError("call: " + c.names[0] + " takes " + op->argument_kind());
    std::string err = op->call(target, arg);
    if (!err.empty()) throw LineError("call " + c.names[0] + ": " + err);
  } else if (v == "enter" || v == "exit") {
    engine::Collider* trigger = collider_of(c.targets[0], true);
    engine::Collider* other = collider_of(c.targets[1], false);
    if (!trigger->active_and_enabled() || !other->active_and_enabled()) return;  // physics would not see it
    // As the physics world does: both sides hear of the other.
    engine::Id tid = trigger->id(), oid = other->id();
    auto deliver = v == "enter" ? &engine::deliver_trigger_enter : &engine::deliver_trigger_exit;
    deliver(*trigger, *other);
    auto* t2 = static_cast<engine::Collider*>(engine::component_table().get(tid));
    auto* o2 = static_cast<engine::Collider*>(engine::component_table().get(oid));
    if (t2 && o2) deliver(*o2, *t2);
  } else if (v == "collide") {
    engine::Collider* a = collider_of(c.targets[0], false);
    engine::Collider* b = collider_of(c.targets[1], false);
    if (!a->active_and_enabled() || !b->active_and_enabled()) return;
    glm::vec3 point = (a->object().position() + b->object().position()) * 0.5f;
    engine::Id ida = a->id(), idb = b->id();
    engine::deliver_collision_begin(*a, engine::Collision{b, &b->object(), point, {}, {}});
    // The first delivery may have destroyed or switched off either side.
    auto* a2 = static_cast<engine::Collider*>(engine::component_table().get(ida));
    auto* b2 = static_cast<engine::Collider*>(engine::component_table().get(idb));
    if (a2 && b2) engine::deliver_collision_begin(*b2, engine::Collision{a2, &a2->object(), point, {}, {}});
  } else if (v == "place") {
    Object& o = object_of(c.targets[0]);
    if (!c.names.empty() && c.names[0] == "at") {
      Object& other = object_of(c.targets[1]);
      float dy = c.numbers.empty() ? 0.0f : static_cast<float>(c.numbers[0]);
      engine::physics_place(o, other.position() + glm::vec3(0.0f, dy, 0.0f), other.rotation());
    } else {
      glm::vec3 p{static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]),
                  static_cast<float>(c.numbers[2])};
      std::optional<float> yaw;
      if (c.numbers.size() > 3) yaw = static_cast<float>(c.numbers[3]);
      engine::physics_place(o, p, yaw);
    }
  } else if (v == "drive") {
    Object& o = object_of(c.targets[0]);
    auto& drive = engine::script_hooks().drive;
    if (!drive) throw LineError("drive: no vehicle package in this program");
    auto clamp1 = [](double x) { return static_cast<float>(std::clamp(x, -1.0, 1.0)); };
    std::string err = drive(o, clamp1(c.numbers[0]), clamp1(c.numbers[1]),
                            c.numbers.size() > 2 ? clamp1(c.numbers[2]) : 0.0f);
    if (!err.empty()) throw LineError("drive " + c.targets[0].text + ": " + err);
  } else if (v == "set") {
    object_of(c.targets[0]).set_active(*c.flag);
  } else if (v == "show") {
    std::vector<Object*> chain;
    for (Object* o = &object_of(c.targets[0]); o; o = o->parent()) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->set_active(true);
  } else if (v == "assign") {
    FieldRef f = field_ref(c.targets[0]);
    Value value = literal_value(c.literals[0]);
    if (f.index) {
      Value whole = f.field->get(f.owner);
      if (whole.kind != Value::Kind::list) throw LineError("assign: " + f.text + " is not a list");
      if (*f.index >= static_cast<int>(whole.list.size()))
        throw LineError("assign: " + f.text + ": index past the end (" +
                        std::to_string(whole.list.size()) + " items)");
      whole.list[static_cast<std::size_t>(*f.index)] = value;
      value = whole;
    }
    std::string err = f.field->set(f.owner, value);
    if (!err.empty()) throw LineError("assign " + f.text + ": " + err);
  } else if (v == "fill") {
    find_on<engine::Image>(c.targets[0], "image").set_fill_amount(static_cast<float>(c.numbers[0]));
  } else if (v == "network") {
    const std::string& n = c.names[0];
    rt.device().set_reachability(n == "none"     ? engine::Reachability::none
                                 : n == "mobile" ? engine::Reachability::mobile
                                                 : engine::Reachability::wifi);
  } else if (v == "mark") {
    mark_log_ = engine::log().size();
    marked_.clear();
    each_object([&](Object& o) { marked_[key_of(o.id())] = o.position(); });
  } else if (v == "log") {
    const auto& lines = engine::log().lines();
    for (std::size_t k = printed_log_; k < lines.size(); ++k) out_ << lines[k].text << "\n";
    printed_log_ = lines.size();
  } else if (v == "ad") {
    ads::AdrixAds& sdk = ads::adrix();
    const std::string& what = c.names[0];
    if (what == "click") {
      const std::string& slot = c.names[1];
      std::string key;
      if (slot == "full") {
        if (!sdk.full_screen()) throw LineError("ad click full: no full-screen ad is shown");
        key = "full";
      } else if (slot == "native") {
        if (!sdk.native() || !sdk.native()->filled)
          throw LineError("ad click native: no native ad is shown");
        key = "native";
      } else {
        ads::BannerSize size =
            slot == "banner" ? ads::BannerSize::standard : ads::BannerSize::medium_rectangle;
        for (const auto& b : sdk.banners())
          if (b.filled && b.size == size) key = "banner:" + std::to_string(b.view);
        if (key.empty()) throw LineError("ad click " + slot + ": no " + slot + " is shown");
      }
      sdk.click(key);
    } else if (!sdk.full_screen()) {
      throw LineError("ad " + what + ": no full-screen ad is shown");
    } else if (what == "finish") {
      if (!sdk.finish_rewarded_video())
        throw LineError("ad finish: the ad shown is not a rewarded video");
    } else if (!sdk.close_full_screen()) {
      throw LineError("ad close: the close button is not up yet (" +
                      std::to_string(sdk.seconds_left()) + " s to go)");
    }
  } else if (v == "dump") {
    nlohmann::json j;
    if (!c.targets.empty()) {
      j = dump_object(object_of(c.targets[0]));
    } else {
      engine::Scene* active = rt.scenes().active();
      j["scene"] = active ? nlohmann::json(active->name()) : nlohmann::json(nullptr);
      j["timescale"] = rt.time().time_scale;
      nlohmann::json prefs = nlohmann::json::object();
      for (const std::string& key : rt.prefs().keys()) {
        switch (rt.prefs().kind(key)) {
          case engine::Preferences::Kind::integer: prefs[key] = rt.prefs().get_int(key); break;
          case engine::Preferences::Kind::real: prefs[key] = rt.prefs().get_float(key); break;
          case engine::Preferences::Kind::text: prefs[key] = rt.prefs().get_text(key); break;
          case engine::Preferences::Kind::none: break;
        }
      }
      j["preferences"] = prefs;
      nlohmann::json objects = nlohmann::json::array();
      for (Object* root : rt.scenes().roots()) objects.push_back(dump_object(*root));
      j["objects"] = objects;
    }
    out_ << j.dump(2) << "\n";
  }
}

// ----------------------------------------------------------------------------------------------
// Expectations

void Runner::expect(const Command& c) {
  // Evaluates one expectation. A branch ends in one check, or in an exception when the thing to
  // look at cannot be found, so a missing object is told apart from a wrong value. The branch for
  // log order has to stay ahead of the plain log one, which would otherwise take its lines.
  engine::Runtime& rt = engine::runtime();
  const std::string& w = c.what;
  if (w == "scene") {
    engine::Scene* s = rt.scenes().active();
    std::string found = s ? in_quotes(s->name()) : "no scene";
    check(s && s->name() == c.names[0], "scene " + in_quotes(c.names[0]), found);
  } else if (w == "timescale") {
    float ts = rt.time().time_scale;
    check(std::abs(ts - c.numbers[0]) <= 1e-6, "time scale " + number_text(c.numbers[0]),
          number_text(ts));
  } else if (w == "pref") {
    const std::string& key = c.names[0];
    engine::Preferences& p = rt.prefs();
    auto kind = p.kind(key);
    std::string found;
    switch (kind) {
      case engine::Preferences::Kind::none: found = "absent"; break;
      case engine::Preferences::Kind::integer: found = std::to_string(p.get_int(key)); break;
      case engine::Preferences::Kind::real: found = number_text(p.get_float(key)) + " (float)"; break;
      case engine::Preferences::Kind::text: found = in_quotes(p.get_text(key)); break;
    }
    // A second name marks the form that expects the key to be absent; it carries no literal, so it
    // must return before one is read.
    if (c.names.size() > 1) {
      check(kind == engine::Preferences::Kind::none, "pref " + key + " absent", found);
      return;
    }
    const Literal& l = c.literals[0];
    bool ok = false;
    // The stored kind is part of the check. A stored integer matches only a whole-number literal,
    // so 3 does not pass for 3.0, whereas a stored float accepts either form. Any other pairing
    // leaves ok false and fails.
    if (l.kind == Literal::Kind::integer && kind == engine::Preferences::Kind::integer) {
      ok = p.get_int(key) == l.i;
    } else if ((l.kind == Literal::Kind::integer || l.kind == Literal::Kind::real) &&
               kind == engine::Preferences::Kind::real) {
      double want = l.kind == Literal::Kind::integer ? static_cast<double>(l.i) : l.d;
      // The tolerance grows with the expected value above 1, as a float's precision does: 0.01 for
      // 1000, but a flat 0.00001 for anything up to 1.
      ok = std::abs(p.get_float(key) - want) <= 1e-5 * std::max(1.0, std::abs(want));
    } else if (l.kind == Literal::Kind::text && kind == engine::Preferences::Kind::text) {
      ok = p.get_text(key) == l.s;
    }
    check(ok, "pref " + key + " " + l.written, found);
  } else if (w == "active" || w == "shown") {
    Object& o = object_of(c.targets[0]);
    bool value = w == "active" ? o.active_self() : o.active_in_scene();
    check(value == *c.flag, c.targets[0].text + " " + w + " " + bool_text(*c.flag), bool_text(value));
  } else if (w == "enabled") {
    Component& comp = component_of(c.targets[0]);
    check(comp.enabled() == *c.flag, c.targets[0].text + " enabled " + bool_text(*c.flag),
          bool_text(comp.enabled()));
  } else if (w == "text") {
    auto& t = find_on<engine::Text>(c.targets[0], "text");
    // The flag selects a search for part of the text; without it the whole text must be equal.
    if (c.flag.value_or(false))
      check(t.text.find(c.names[0]) != std::string::npos, "text containing " + in_quotes(c.names[0]),
            in_quotes(t.text));
    else
      check(t.text == c.names[0], "text " + in_quotes(c.names[0]), in_quotes(t.text));
  } else if (w == "fill") {
    auto& img = find_on<engine::Image>(c.targets[0], "image");
    check(std::abs(img.fill_amount() - c.numbers[0]) <= 1e-4, "fill " + number_text(c.numbers[0]),
          number_text(img.fill_amount()));
  } else if (w == "kinematic") {
    Object& o = object_of(c.targets[0]);
    // The body is looked for upwards, so a target may name a wheel or a collider below the object
    // that carries the rigid body.
    auto* body = o.get_component_in_parent<engine::RigidBody>();
    if (!body) throw LineError("expect kinematic: no rigid body on " + o.path() + " or its parents");
    check(body->is_kinematic() == *c.flag, c.targets[0].text + " kinematic " + bool_text(*c.flag),
          bool_text(body->is_kinematic()));
  } else if (w == "field") {
    FieldRef f;
    // In this form the component comes from a full target and not from the_one, so a field can be
    // checked even when the scene holds several components of the type. The names hold the field
    // and then the index as text, empty when there is none.
    if (!c.names.empty() && c.names[0] == "component") {
      Component& comp = component_of(c.targets[0]);
      f.owner = &comp;
      f.field = comp.type().field(c.names[1]);
      f.text = c.targets[0].text + "." + c.names[1];
      if (!f.field) throw LineError("target " + f.text + ": " + comp.type().name + " has no field " + c.names[1]);
      // Class-wide fields are read without an owner, the same as field_ref leaves it.
      if (f.field->is_static) f.owner = nullptr;
      if (!c.names[2].empty()) {
        f.index = std::stoi(c.names[2]);
        f.text += "[" + c.names[2] + "]";
      }
    } else {
      f = field_ref(c.targets[0]);
    }
    Value value = read_field(f);
    const Literal& l = c.literals[0];
    bool ok = false;
    switch (l.kind) {
      case Literal::Kind::integer:
      case Literal::Kind::real: {
        double want = l.kind == Literal::Kind::integer ? static_cast<double>(l.i) : l.d;
        // An optional number replaces the default tolerance. Whole and real numbers are compared
        // alike as doubles, and a field that is no number fails the check instead of throwing.
        double tol = c.numbers.empty() ? 1e-4 : c.numbers[0];
        ok = value.is_number() && std::abs(value.number() - want) <= tol;
        break;
      }
      case Literal::Kind::boolean: ok = value.kind == Value::Kind::boolean && value.b == l.b; break;
      case Literal::Kind::text: ok = value.kind == Value::Kind::text && value.s == l.s; break;
      case Literal::Kind::none: ok = same_target(value, Value::none()); break;
      case Literal::Kind::target: ok = same_target(value, literal_value(l)); break;
    }
    check(ok, f.text + " " + l.written, value.describe());
  } else if (w == "log" && !c.names.empty() && c.names[0] == "order") {
    // Each text as a whole line, after the line of the text before it.
    const auto& lines = engine::log().lines();
    // One position moves forward through all the texts, and other lines may lie between the
    // matches. With A, X, B in the log, the order A, B passes. For B, A the search for A starts
    // behind B and finds nothing; the second scan from the mark then sees A and reports that it
    // came only before.
    std::size_t k = mark_log_;
    for (std::size_t n = 0; n < c.literals.size(); ++n) {
      const std::string& text = c.literals[n].s;
      while (k < lines.size() && lines[k].text != text) ++k;
      if (k >= lines.size()) {
        std::string what = "the log line " + in_quotes(text);
        if (n > 0) what += " after " + in_quotes(c.literals[n - 1].s);
        bool anywhere = false;
        for (std::size_t i = mark_log_; i < lines.size(); ++i) anywhere |= lines[i].text == text;
        check(false, what, anywhere ? "it only before" : "no such line");
        return;
      }
      // Steps past the matched line, so the same text given twice needs two lines in the log.
      ++k;
    }
    // The whole sequence counts as one passed check; the texts are unused on a pass.
    check(true, "", "");
  } else if (w == "rotation") {
    Object& o = object_of(c.targets[0]);
    const glm::vec3 want{c.numbers[0], c.numbers[1], c.numbers[2]};
    const double tol = c.numbers.size() > 3 ? c.numbers[3] : 0.5;
    // Compared as quaternions because different Euler angles can describe the same orientation, so
    // comparing the three numbers would fail on equal rotations.
    const glm::quat q = o.rotation(), e = Object::euler_degrees(want);
    // The absolute value is needed because q and -q are the same rotation, and the limit of 1
    // because rounding can push the product slightly above it, where acos gives NaN. The angle
    // between the two is twice the acos: a product of 0.7071 means 90 degrees.
    const double d = std::min(1.0, std::abs(static_cast<double>(glm::dot(q, e))));
    const double angle = 2.0 * std::acos(d) * 180.0 / 3.14159265358979323846;
    check(angle <= tol, "rotation " + vec_text(want) + " (within " + number_text(tol) + " degrees)",
          vec_text(Object::to_euler_degrees(q)) + ", " + number_text(angle) + " degrees off");
  } else if (w == "pending") {
    Component& comp = component_of(c.targets[0]);
    const bool pending = engine::runtime().scheduler().pending(comp, c.names[0]);
    check(pending == *c.flag, c.targets[0].text + " " + c.names[0] + " pending " + bool_text(*c.flag),
          bool_text(pending));
  } else if (w == "log" || w == "nolog") {
    const auto& lines = engine::log().lines();
    const std::string& text = c.literals[0].s;
    bool contains = !c.names.empty() && c.names[0] == "contains";
    int64_t hits = 0;
    std::string last;
    for (std::size_t k = mark_log_; k < lines.size(); ++k) {
      const std::string& line = lines[k].text;
      if (contains ? line.find(text) != std::string::npos : line == text) ++hits;
      // Kept for the message only, to show how far the log had got when the expected line did not
      // appear.
      last = line;
    }
    std::string found = std::to_string(hits) + " such line(s)" +
                        (lines.size() > mark_log_ ? ", last line " + in_quotes(last) : ", no lines");
    std::string what = (contains ? "a log line containing " : "the log line ") + in_quotes(text);
    if (w == "nolog") {
      check(hits == 0, "no log line " + in_quotes(text), found);
    } else if (c.count) {
      // A written count must be met exactly, so 3 lines fail an expected 2. Without a count, one
      // hit or more is enough.
      check(hits == *c.count, std::to_string(*c.count) + " x " + what, found);
    } else {
      check(hits > 0, what, found);
    }
  } else if (w == "position") {
    Object& o = object_of(c.targets[0]);
    glm::vec3 want{c.numbers[0], c.numbers[1], c.numbers[2]};
    double tol = c.numbers.size() > 3 ? c.numbers[3] : 0.01;
    glm::vec3 p = o.position();
    // Each axis is tested by itself, so the limit is a box and not a sphere: with 0.01, an offset
    // of 0.009 on all three axes passes although the distance is about 0.016.
    bool ok = std::abs(p.x - want.x) <= tol && std::abs(p.y - want.y) <= tol &&
              std::abs(p.z - want.z) <= tol;
    check(ok, "position " + vec_text(want), vec_text(p));
  } else if (w == "near") {
    Object& a = object_of(c.targets[0]);
    Object& b = object_of(c.targets[1]);
    float d = glm::length(a.position() - b.position());
    check(d <= c.numbers[0], c.targets[0].text + " within " + number_text(c.numbers[0]) + " of " +
                                 c.targets[1].text, "distance " + number_text(d));
  } else if (w == "moved") {
    Object& o = object_of(c.targets[0]);
    // Looked up by id and not by path, so an object created since the mark is an error even if one
    // of the same name stood there before.
    auto it = marked_.find(key_of(o.id()));
    if (it == marked_.end()) throw LineError("expect moved: " + o.path() + " was not there at the last mark");
    // Straight-line distance from the marked spot, not the length of the way: an object that went
    // out and came back has moved 0. Both limits are inclusive, and the upper one is optional.
    float d = glm::length(o.position() - it->second);
    bool ok = d >= c.numbers[0] && (c.numbers.size() < 2 || d <= c.numbers[1]);
    std::string want = "moved at least " + number_text(c.numbers[0]) +
                       (c.numbers.size() > 1 ? " and at most " + number_text(c.numbers[1]) : "");
    check(ok, want, "moved " + number_text(d));
  } else if (w == "material") {
    auto& r = find_on<engine::MeshRenderer>(c.targets[0], "renderer");
    std::vector<std::string> have;
    // An empty slot keeps its place as "none", since the lists are compared in order and by
    // length.
    for (const auto& m : r.materials) have.push_back(m ? m->name() : "none");
    std::vector<std::string> want;
    // The word same takes the expected names from a list field of the second target, with items
    // that are not text read as "none". In the other form the first name is only the keyword, so
    // the expected materials start at the second.
    if (c.names[0] == "same") {
      Value v = read_field(field_ref(c.targets[1]));
      if (v.kind != Value::Kind::list) throw LineError("expect material: " + c.targets[1].text + " is not a list");
      for (const auto& item : v.list) want.push_back(item.kind == Value::Kind::text ? item.s : "none");
    } else {
      want.assign(c.names.begin() + 1, c.names.end());
    }
    auto join = [](const std::vector<std::string>& v) {
      std::string s;
      for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
      return s.empty() ? std::string("no materials") : s;
    };
    check(have == want, "materials " + join(want), join(have));
  } else if (w == "animator") {
    auto& a = find_on<engine::Animator>(c.targets[0], "animator");
    const std::string& param = c.names[0];
    // The word enabled is read as the component's own flag before any parameter is looked up.
    if (param == "enabled") {
      check(a.enabled() == *c.flag, "animator enabled " + bool_text(*c.flag), bool_text(a.enabled()));
    } else {
      // A misspelt parameter is reported as an error, so that it cannot pass as one that happens
      // to be false.
      if (!a.has_parameter(param)) throw LineError("expect animator: no parameter " + param + " on " + a.object().path());
      check(a.get_bool(param) == *c.flag, "animator " + param + " " + bool_text(*c.flag),
            bool_text(a.get_bool(param)));
    }
  } else if (w == "volume") {
    auto& s = find_on<engine::AudioSource>(c.targets[0], "audio source");
    check(std::abs(s.volume - c.numbers[0]) <= 1e-4, "volume " + number_text(c.numbers[0]),
          number_text(s.volume));
  } else if (w == "clip") {
    auto& s = find_on<engine::AudioSource>(c.targets[0], "audio source");
    check(s.clip == c.names[0], "clip " + in_quotes(c.names[0]), in_quotes(s.clip));
  } else if (w == "playing") {
    auto& s = find_on<engine::AudioSource>(c.targets[0], "audio source");
    check(s.is_playing() == *c.flag, c.targets[0].text + " playing " + bool_text(*c.flag),
          bool_text(s.is_playing()));
  } else if (w == "ad") {
    ads::AdrixAds& sdk = ads::adrix();
    if (c.names[0] == "ready") {
      bool rewarded = c.names[1] == "rewarded";
      bool ready = rewarded ? sdk.rewarded_video_ready() : sdk.interstitial_ready();
      check(ready == *c.flag, "ad ready " + c.names[1] + " " + bool_text(*c.flag),
            bool_text(ready));
      return;
    }
    const std::string& slot = c.names[0];
    const std::string& want = c.names[1];
    // Refuses a misspelt placement outright, since it would otherwise look like an ad that is not
    // shown. The comparison at the end relies on this test when it dereferences the parsed value.
    if (want != "any" && want != "none" && !ads::parse_placeholder(want))
      throw LineError("expect ad: \"" + want + "\" is not a placement, any or none");
    std::vector<std::string> shown;  // placements shown in that slot now
    if (slot == "banner" || slot == "medium") {
      ads::BannerSize size =
          slot == "banner" ? ads::BannerSize::standard : ads::BannerSize::medium_rectangle;
      for (const auto& b : sdk.banners())
        if (b.filled && b.size == size) shown.push_back(ads::placeholder_text(b.placement));
    } else if (slot == "native") {
      if (sdk.native() && sdk.native()->filled)
        shown.push_back(ads::placeholder_text(sdk.native()->placement));
    } else if (const auto& f = sdk.full_screen();
               f && (f->kind == ads::FullScreenKind::rewarded_video) == (slot == "rewarded")) {
      // Reached only when the kind of ad on screen fits the slot asked for. A rewarded video is
      // listed under rewarded alone, and with any other full-screen slot the result reads none.
      shown.push_back(ads::placeholder_text(f->placement));
    }
    std::string found;
    for (const auto& s : shown) found += (found.empty() ? "" : ", ") + s;
    if (found.empty()) found = "none";
    // Several banners of one size can be filled at once, so a named placement only has to be among
    // those shown, whereas none requires that there is not a single one.
    bool ok = want == "none" ? shown.empty()
              : want == "any"
                  ? !shown.empty()
                  : std::find(shown.begin(), shown.end(),
                              ads::placeholder_text(*ads::parse_placeholder(want))) != shown.end();
    check(ok, "ad " + slot + " " + want, found);
  } else if (w == "engine") {
    const std::string& key = c.names[0];
    const std::string& want = c.words[0].text;
    std::string found;
    if (key == "timescale") found = number_text(rt.time().time_scale);
    else if (key == "target_frame_rate") found = std::to_string(rt.time().target_frame_rate);
    else if (key == "sleep_timeout")
      found = rt.device().sleep_timeout() == engine::Device::sleep_never ? "never" : std::to_string(rt.device().sleep_timeout());
    else if (key == "master_volume") found = number_text(rt.audio().master_volume());
    else if (key == "audio_paused") found = bool_text(rt.audio().paused());
    else if (key == "vibrations") found = std::to_string(rt.device().vibrations());
    else if (key == "opened") found = rt.device().last_opened().empty() ? "none" : rt.device().last_opened();
    else if (key == "quit") found = bool_text(rt.device().quit_requested());
    bool ok = found == want;
    // Text that differs may still be the same number, such as 1.0 against 1. Both sides must be
    // numbers from start to end for this second comparison, which the end pointers show, so
    // "never" or "60x" is compared as text only.
    if (!ok) {
      char* end = nullptr;
      double a = std::strtod(want.c_str(), &end);
      if (end && *end == '\0' && !want.empty()) {
        char* end2 = nullptr;
        double b = std::strtod(found.c_str(), &end2);
        ok = end2 && *end2 == '\0' && !found.empty() && std::abs(a - b) <= 1e-4;
      }
    }
    check(ok, "engine " + key + " " + want, found);
  }
}

}  // namespace

int run_scenarios(const std::vector<std::string>& files, const ScenarioOptions& options,
                  std::ostream& out) {
  // One Runner serves the whole batch, which is why the summary covers all files together.
  Runner runner(options, out);
  for (const std::string& f : files) runner.run_file(f);
  out << runner.passed() << " passed, " << runner.failed() << " failed\n";
  // Resets the engine while the Runner still exists, so the runtime is emptied before the Runner's
  // destructor removes the temporary folder with the store.
  engine::runtime().reset();
  // An unreadable file outranks failed checks: the result is 2 even if other files failed as well,
  // 1 if there were only failures, and 0 if each file ran and nothing failed.
  if (runner.unreadable()) return 2;
  return runner.failed() > 0 ? 1 : 0;
}

}  // namespace headless
