/*
 * Plays scenario files against the one shared engine runtime and counts how their checks turn out.
 * run_file() reads and parses a file, empties the world and the store through fresh(), then lets
 * each command act on the session, with line_ set first so that messages point to the right place.
 * Commands name things in the scene by a target, which resolve() turns into a live object and
 * perhaps a component. Lookups report trouble by throwing LineError, which run_file() catches per
 * command, so one bad line does not stop the ones after it.
 */
#include "platform/headless/scenario_session.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "platform/analytics/analytics.h"
#include "platform/engine/engine.h"
#include "platform/engine/file_read.h"
#include "platform/headless/scenario.h"

namespace headless {

using engine::Component;
using engine::Object;
using engine::Value;

// Six significant digits hide the noise of a float widened to double: 0.1f prints as 0.1, and
// 1234567 prints as 1.23457e+06.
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

// Deletes only the folder that fresh() made, not a data_dir from the options. The error_code
// overload keeps a failed removal from throwing out of the destructor.
Session::~Session() {
  if (!temp_dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(temp_dir_, ec);
  }
}

void Session::check(bool ok, const std::string& expected, const std::string& found) {
  if (ok) {
    ++passed_;
    return;
  }
  ++failed_;
  out_ << file_ << ":" << line_ << ": expected " << expected << ", found " << found << "\n";
}

// Counts as one failed expectation, though nothing was compared, so a command that could not run
// still shows in the totals.
void Session::error(const std::string& message) {
  ++failed_;
  out_ << file_ << ":" << line_ << ": " << message << "\n";
}

// Throws LineError when the store folder cannot be made or the build list cannot be loaded;
// run_file() then gives up on the whole file.
void Session::fresh() {
  engine::Runtime& rt = engine::runtime();
  rt.reset();
  engine::input().clear();
  std::filesystem::path dir;
  if (options_.data_dir) {
    dir = *options_.data_dir;
  } else {
    // The temporary folder is made once per session and used again for later files; the clear()
    // below is what separates them.
    if (temp_dir_.empty()) {
      std::string pattern = (std::filesystem::temp_directory_path() / "loadspot-scenario-XXXXXX").string();
      // mkdtemp writes the chosen name over the X characters in place, so it needs a writable
      // buffer with its own terminating zero.
      std::vector<char> buf(pattern.begin(), pattern.end());
      buf.push_back('\0');
      if (!mkdtemp(buf.data())) throw LineError("cannot make a temporary folder for the store");
      temp_dir_ = buf.data();
    }
    dir = temp_dir_;
  }
  std::filesystem::path file = dir / engine::Preferences::file_name;
  // Opens the store only when the path changes, so a second file run in the same folder goes
  // straight to clearing it.
  if (rt.prefs().file() != file) rt.prefs().open(file);
  rt.prefs().clear();
  // Saving after the clear empties the file on disk too, so values left in a data_dir by an
  // earlier run do not come back.
  rt.prefs().save();
  rt.scenes().set_data_root(options_.assets);
  try {
    rt.scenes().load_build_list();
  } catch (const engine::SceneError& e) {
    // Rethrown as LineError so that the single handler around fresh() in run_file() covers this
    // case as well.
    throw LineError(e.what());
  }
  // File reads complete in the frame after they were asked for, as a fixed frame time expects.
  rt.web().set_wait_for_workers(true);
  // Both positions start at the present end of the log, so lines written by earlier files or by
  // the set-up above lie before them.
  mark_log = printed_log = engine::log().size();
  marked.clear();
}

// The next run of the game on the same device: everything starts again except the store.
void Session::restart() {
  engine::Runtime& rt = engine::runtime();
  // Saved before the reset, so that values not yet written out reach the file before the state
  // around them is torn down.
  rt.prefs().save();
  rt.reset();
  engine::input().clear();
  rt.web().set_wait_for_workers(true);
  marked.clear();
}

// The largest scenario file read (the longest is a few KiB).
constexpr std::size_t max_scenario_bytes = std::size_t{16} << 20;

// Trouble before the first command sets unreadable_ and returns with the pass and fail counts
// untouched. Trouble inside a command goes through error(), counts as a failure, and the next
// command still runs.
void Session::run_file(const std::string& file) {
  file_ = file;
  line_ = 0;
  // A regular file of bounded size only: /dev/zero would fill the memory, and a read error
  // (/proc/self/mem) is no empty file.
  std::string text;
  if (const int error = engine::read_regular_file(file, max_scenario_bytes, text); error == EISDIR) {
    out_ << file << ": is a folder, not a scenario file\n";
    unreadable_ = true;
    return;
  } else if (error != 0) {
    out_ << file << ": cannot be read (" << engine::read_problem(error, max_scenario_bytes) << ")\n";
    unreadable_ = true;
    return;
  }
  Script script;
  try {
    script = parse_script(file, text);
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
    line_ = c.line;
    try {
      c.run(*this);
    } catch (const LineError& e) {
      error(e.what());
    } catch (const engine::SceneError& e) {
      error(e.what());
    }
  }
  // Leaves on disk what the scenario stored; if another file follows in the same folder, its
  // fresh() empties the store again.
  engine::runtime().prefs().save();
}

// ----------------------------------------------------------------------------------------------
// Targets

const engine::TypeInfo& Session::type_named(const std::string& name, const std::string& text,
                                           bool roles) {
  // A role is tried before a type, so a role wins when both share a name. With roles false, only
  // type names are known.
  if (roles)
    if (const engine::TypeInfo* r = engine::find_role(name)) return *r;
  const engine::TypeInfo* t = engine::find_type(name);
  if (!t) throw LineError("target " + text + ": unknown type " + name);
  return *t;
}

// Finds the single component of a type or of one derived from it. Components on active objects
// take precedence: with one active and two inactive matches the active one is returned, while two
// inactive matches alone are ambiguous and throw. Whether the component itself is enabled plays no
// part.
Component* Session::the_one(const engine::TypeInfo& type, const std::string& text) {
  std::vector<Component*> active, all;
  engine::walk_objects(engine::Walk::all, [&](Object& o) {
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
    // Names at most three of the matches, to keep the message short in a crowded scene.
    for (std::size_t k = 0; k < pick.size() && k < 3; ++k)
      where += (k ? ", " : "") + pick[k]->object().path();
    throw LineError("target " + text + ": more than one " + type.name + " (" + where + ")");
  }
  return pick.front();
}

Session::FieldRef Session::field_ref(const TargetSpec& t) {
  FieldRef f;
  f.text = t.text;
  const engine::TypeInfo& type = type_named(t.type, t.text, false);
  f.field = type.field(t.field);
  if (!f.field) throw LineError("target " + t.text + ": " + type.name + " has no field " + t.field);
  // A static field belongs to the type, so it can be read with no such component in the scene;
  // other fields need exactly one candidate.
  if (!f.field->is_static) f.owner = the_one(type, t.text);
  f.index = t.index;
  return f;
}

// Without an index the whole value comes back, even a list; with one, the value must be a list and
// a single item is returned.
Value Session::read_field(const FieldRef& f) {
  Value v = f.field->get(f.owner);
  if (!f.index) return v;
  if (v.kind != Value::Kind::list) throw LineError("target " + f.text + ": the field is not a list");
  if (*f.index >= static_cast<int>(v.list.size()))
    throw LineError("target " + f.text + ": index " + std::to_string(*f.index) + " past the end (" +
                    std::to_string(v.list.size()) + " items)");
  return v.list[static_cast<std::size_t>(*f.index)];
}

// Works in two stages: the base gives a starting object, then each step moves on from there. On
// return the object is set, since every dead end throws; the component is set only if the base or
// the last step named one.
Session::Found Session::resolve(const TargetSpec& t) {
  Found found;
  engine::SceneManager& scenes = engine::runtime().scenes();
  switch (t.base) {
    case TargetSpec::Base::path: {
      // Only the first name of the path is matched here, against the scene roots, and the first
      // root with that name wins.
      for (Object* root : scenes.roots())
        if (root->name() == t.path.front()) {
          found.object = root;
          break;
        }
      if (!found.object) throw LineError("target " + t.text + ": no object /" + t.path.front());
      break;
    }
    case TargetSpec::Base::field: {
      Value v = read_field(field_ref(t));
      // The field may hold a reference that outlived its target, so a null lookup is reported as
      // destroyed, apart from a field that is simply empty.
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
      // The index counts active objects with the tag from 0 in walk order, so index 2 takes the
      // third. If only two exist, seen ends at 2 and the message reports that number.
      int want = t.index.value_or(0), seen = 0;
      engine::walk_objects(engine::Walk::all, [&](Object& o) {
        if (found.object || !o.active_in_scene() || o.tag() != t.tag) return;
        if (seen++ == want) found.object = &o;
      });
      if (!found.object)
        throw LineError("target " + t.text + ": " + std::to_string(seen) +
                        " active object(s) tagged " + t.tag);
      break;
    }
  }
  for (const auto& step : t.steps) {
    // Kept apart from found, because a step overwrites found before its error message needs the
    // path of the object it started from.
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
        // The object's own component comes first; its children are searched only if it has none.
        if (!c) c = o->get_component_in_children(type, true);
        if (!c) throw LineError("target " + t.text + ": no " + step.name + " on " + o->path());
        // The component may sit on a child, so the object is taken from it, and later steps go on
        // from there.
        found = Found{&c->object(), c};
        break;
      }
    }
  }
  return found;
}

Object& Session::object_of(const TargetSpec& t) { return *resolve(t).object; }

Component& Session::component_of(const TargetSpec& t) {
  Found f = resolve(t);
  if (f.component) return *f.component;
  // An object with exactly one component can stand for it; with none or several the target must
  // name the type.
  if (f.object->components().size() == 1) return *f.object->components().front();
  throw LineError("target " + t.text + ": an object; name its component with :Type");
}

// Tries the named component, then the object's own colliders, then its children. With
// prefer_trigger an own trigger goes first, but if there is none the first own collider is still
// taken before looking at children. A named component that is no collider falls back to its
// object.
engine::Collider* Session::collider_of(const TargetSpec& t, bool prefer_trigger) {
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

Value Session::literal_value(const Literal& l) {
  switch (l.kind) {
    case Literal::Kind::none: return Value::none();
    case Literal::Kind::boolean: return Value::boolean(l.b);
    case Literal::Kind::integer: return Value::integer(l.i);
    case Literal::Kind::real: return Value::real(l.d);
    case Literal::Kind::text: return Value::text(l.s);
    case Literal::Kind::target: {
      Found f = resolve(l.target);
      // The value carries an id, not a pointer. A target that ends at a component gives a
      // component value, otherwise an object value.
      return f.component ? Value::component(f.component->id()) : Value::object(f.object->id());
    }
  }
  return Value::none();
}

// An expected none also matches a reference whose object is gone. Two live components must be the
// same one; in other cases both sides are compared by object, and a null object on the field side
// never matches, so two dead references are not equal.
bool Session::same_target(const Value& field_value, const Value& expected) {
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

void Session::frames(int64_t n, double dt) {
  engine::Runtime& rt = engine::runtime();
  for (int64_t k = 0; k < n; ++k) {
    rt.frame(static_cast<float>(dt));
    // Input is closed after each frame, not once after the loop: with n = 3 it happens three
    // times. A count of zero or less runs nothing.
    engine::input().end_frame();
    // Work the analytics SDK finishes on its own threads is in before the next line is checked.
    analytics::sdk().wait_idle();
  }
}

// Builds the JSON for an object and, by recursion, everything below it. The default tag and empty
// component or child lists are left out to keep the dump short.
nlohmann::json Session::dump_object(const Object& o) {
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
    // Climbs from the component's own type to its bases, so inherited fields appear too; if a base
    // repeats a name, its value is written last and stays. The "fields" key exists only once an
    // instance field has been written.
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

}  // namespace headless
