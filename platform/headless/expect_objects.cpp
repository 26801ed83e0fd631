// Scenario expectations on objects and their components: shown or not, texts and fills, fields,
// where things are, materials, animators and sound.

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/headless/scenario_commands.h"
#include "platform/headless/scenario_session.h"

namespace headless {

namespace {

using engine::Component;
using engine::Object;
using engine::Value;

// Builds the table of `expect` commands that check scene objects and their components. Each row
// pairs a parser, which fills a plain argument struct from one scenario line, with a runner, which
// resolves the target in the session, reads the live state and hands Session::check a verdict, the
// wanted text and the found text. Parsers here only keep target specs, so objects are looked up
// when the command runs. A badly written line raises ScenarioSyntaxError while parsing; a runner
// that finds nothing to measure throws LineError, which keeps a missing thing apart from a wrong
// value.
struct FlagArgs {
  TargetSpec target;
  bool flag = false;
};

void parse_flag(LineParser& p, FlagArgs& a) {
  a.target = p.target();
  a.flag = p.boolean();
}

struct TextArgs {
  TargetSpec target;
  // Stays false for `expect clip`, which shares this struct but does not parse the keyword.
  bool contains = false;
  std::string text;
};

struct NumberArgs {
  TargetSpec target;
  double value = 0;
};

struct FieldArgs {
  TargetSpec target;  // Type.field[i], or the component of TARGET:Type.field[i]
  // TARGET:Type.field[i]: the field of that one component.
  std::optional<std::string> component_field;
  // Filled only together with component_field; in the plain Type.field[i] form the index stays
  // inside the target spec.
  std::optional<int> index;
  Literal value;
  // Consulted only when the expected literal is a number; run_field then falls back to 1e-4 if it
  // is absent.
  std::optional<double> tolerance;
};

// Shared by the rotation and position checks. The tolerance stays optional here because each of
// them applies its own default, in its own unit: 0.5 degrees or 0.01 per axis.
struct VectorArgs {
  TargetSpec target;
  double x = 0, y = 0, z = 0;
  std::optional<double> tolerance;
};

// TARGET A B C [TOL], the three named.
void parse_vector(LineParser& p, VectorArgs& a, const std::array<const char*, 3>& names) {
  a.target = p.target();
  a.x = p.number(names[0]);
  a.y = p.number(names[1]);
  a.z = p.number(names[2]);
  a.tolerance = p.optional_number("tolerance");
}

struct PendingArgs {
  TargetSpec target;
  std::string operation;
  bool flag = false;
};

struct NearArgs {
  TargetSpec target, other;
  double distance = 0;
};

struct MovedArgs {
  TargetSpec target;
  double least = 0;
  // Absent means there is no upper bound.
  std::optional<double> most;
};

struct MaterialArgs {
  TargetSpec target;
  // Chooses the source of the expected list in run_material: when set, `names` stays empty and the
  // list is read from the field at run time.
  std::optional<TargetSpec> same;  // a list field of material names
  std::vector<std::string> names;
};

struct AnimatorArgs {
  TargetSpec target;
  std::string parameter;  // or "enabled"
  bool flag = false;
};

// The check of `expect active|shown|enabled|kinematic|playing TARGET B`.
void check_flag(Session& s, const FlagArgs& a, const char* what, bool value) {
  // Compares against the wanted flag instead of testing for true, so `expect active TARGET false`
  // passes exactly when the object is switched off.
  s.check(value == a.flag, a.target.text + " " + what + " " + bool_text(a.flag), bool_text(value));
}

// Peeks at the first token to tell the two spellings apart, because the Type.field form must still
// be whole when p.target() reads it. With "/Car:Wheel.sizes[2]" the last colon is at 4 and the dot
// at 10, giving target "/Car:Wheel", field "sizes" and index 2.
void parse_field(LineParser& p, FieldArgs& a) {
  // TARGET:Type.field[i]: a field of that one component (of several live ones of its type).
  const std::string t = p.more() ? p.peek().text : std::string();
  // The last colon is taken, and the dot is searched for only after it, so dots or colons earlier
  // in the object path stay part of the target.
  const auto colon = t.rfind(':');
  const auto dot = colon == std::string::npos ? std::string::npos : t.find('.', colon);
  // A quoted token is never split here, whatever it contains; it goes to p.target() with the plain
  // form.
  if (p.more() && !p.peek().quoted && dot != std::string::npos) {
    p.next("target");
    std::string field = t.substr(dot + 1);
    a.target = parse_target(t.substr(0, dot));
    if (auto open = field.find('['); open != std::string::npos) {
      // This test must precede the substr below: a closing bracket at the end guarantees at least
      // two characters from `open` on, so the length field.size() - open - 2 cannot wrap around.
      // For "sizes[2]" it is 8 - 5 - 2 = 1.
      if (field.back() != ']') throw ScenarioSyntaxError("unclosed [ in target " + t);
      std::string index = field.substr(open + 1, field.size() - open - 2);
      field = field.substr(0, open);
      // Digits only, so signs and spaces are refused, and so is a second index: "a[1][2]" yields
      // "1][2" here.
      if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos)
        throw ScenarioSyntaxError("bad index in target " + t);
      auto i = as_integer(index);
      // The upper bound keeps the cast to int exact; 2147483647 is accepted and 2147483648 is
      // refused.
      if (!i || *i > INT32_MAX) throw ScenarioSyntaxError("bad index in target " + t);
      a.index = static_cast<int>(*i);
    }
    // Runs after the index is cut off, so brackets are already gone. A further dot, as in "pos.x",
    // is refused, as is an empty name. The cast to unsigned char is needed because std::isalnum is
    // undefined for negative char values.
    if (field.empty() || !std::all_of(field.begin(), field.end(), [](char ch) {
          return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
        }))
      throw ScenarioSyntaxError("bad field name in target " + t);
    a.component_field = field;
  } else {
    a.target = p.target();
    // Only a bare field is accepted: a target that starts from a field but goes on with further
    // steps would lead to something other than the field's own value.
    if (a.target.base != TargetSpec::Base::field || !a.target.steps.empty())
      throw ScenarioSyntaxError("expect field takes Type.field, Type.field[i] or TARGET:Type.field, not " +
                                a.target.text);
  }
  a.value = p.literal("value", true);
  a.tolerance = p.optional_number("tolerance");
}

// Gets a FieldRef in one of two ways, by looking the name up on the one component named in the
// line or by letting the session resolve Type.field, then reads it once and compares by the kind
// of the expected literal.
void run_field(Session& s, const FieldArgs& a) {
  Session::FieldRef f;
  if (a.component_field) {
    Component& comp = s.component_of(a.target);
    const std::string& name = *a.component_field;
    f.owner = &comp;
    f.field = comp.type().field(name);
    // The text is built before the null test because the error message uses it; it also labels the
    // final check.
    f.text = a.target.text + "." + name;
    if (!f.field) throw LineError("target " + f.text + ": " + comp.type().name + " has no field " + name);
    // A static field belongs to the type and not to this component, so the reference carries no
    // owner.
    if (f.field->is_static) f.owner = nullptr;
    if (a.index) {
      f.index = a.index;
      f.text += "[" + std::to_string(*a.index) + "]";
    }
  } else {
    f = s.field_ref(a.target);
  }
  Value value = s.read_field(f);
  const Literal& l = a.value;
  bool ok = false;
  // A value of the wrong kind leaves `ok` false, so it is reported as a failed check showing the
  // actual value, not as an error in the line.
  switch (l.kind) {
    case Literal::Kind::integer:
    case Literal::Kind::real: {
      // Integer and real literals are compared alike, so an expected 3 matches a stored 3.00005
      // under the default tolerance. is_number() is tested first so that number() is read only
      // from numeric values.
      double want = l.kind == Literal::Kind::integer ? static_cast<double>(l.i) : l.d;
      double tol = a.tolerance.value_or(1e-4);
      ok = value.is_number() && std::abs(value.number() - want) <= tol;
      break;
    }
    // Kinds must agree exactly: a numeric 1 does not satisfy an expected true.
    case Literal::Kind::boolean: ok = value.kind == Value::Kind::boolean && value.b == l.b; break;
    case Literal::Kind::text: ok = value.kind == Value::Kind::text && value.s == l.s; break;
    case Literal::Kind::none: ok = s.same_target(value, Value::none()); break;
    // The literal is turned into a value only now, so it is resolved against the scene as it
    // stands when the check runs.
    case Literal::Kind::target: ok = s.same_target(value, s.literal_value(l)); break;
  }
  s.check(ok, f.text + " " + l.written, value.describe());
}

// Reduces both sides to lists of names and compares those, so two different material objects with
// the same name count as equal.
void run_material(Session& s, const MaterialArgs& a) {
  auto& r = s.find_on<engine::MeshRenderer>(a.target, "renderer");
  std::vector<std::string> have;
  // An empty slot becomes the word "none" instead of being skipped, which keeps later materials at
  // their positions and lets a line expect an empty slot by writing none.
  for (const auto& m : r.materials) have.push_back(m ? m->name() : "none");
  std::vector<std::string> want;
  if (a.same) {
    Value v = s.read_field(s.field_ref(*a.same));
    if (v.kind != Value::Kind::list) throw LineError("expect material: " + a.same->text + " is not a list");
    // List items that are not text count as "none", matching how empty slots are named above.
    for (const auto& item : v.list) want.push_back(item.kind == Value::Kind::text ? item.s : "none");
  } else {
    want = a.names;
  }
  auto join = [](const std::vector<std::string>& v) {
    std::string j;
    for (const auto& x : v) j += (j.empty() ? "" : " ") + x;
    return j.empty() ? std::string("no materials") : j;
  };
  // The lists themselves are compared, so count, order and duplicates all matter; the joined
  // strings serve only the message. "Red Blue" does not match "Blue Red".
  s.check(have == want, "materials " + join(want), join(have));
}

}  // namespace

// Returns the rows by value, built anew on each call. The lambdas capture nothing: whatever a
// runner needs must come through its argument struct or the session. A new check needs its words,
// syntax, meaning, parser and runner in one row, and both functions must use the row's argument
// type.
std::vector<CommandRow> object_expectations() {
  return {
      row<FlagArgs>({
          .words = "expect active",
          .syntax = "expect active TARGET B",
          .meaning = "the object's own switch",
          .parse = parse_flag,
          .run = [](Session& s, const FlagArgs& a) { check_flag(s, a, "active", s.object_of(a.target).active_self()); },
      }),
      row<FlagArgs>({
          .words = "expect shown",
          .syntax = "expect shown TARGET B",
          .meaning = "the object and every object above it are switched on",
          .parse = parse_flag,
          .run = [](Session& s, const FlagArgs& a) { check_flag(s, a, "shown", s.object_of(a.target).active_in_scene()); },
      }),
      row<FlagArgs>({
          .words = "expect enabled",
          .syntax = "expect enabled TARGET B",
          .meaning = "the component is enabled",
          .parse = parse_flag,
          .run = [](Session& s, const FlagArgs& a) { check_flag(s, a, "enabled", s.component_of(a.target).enabled()); },
      }),
      row<TextArgs>({
          .words = "expect text",
          .syntax = "expect text TARGET [contains] \"T\"",
          .meaning = "the text shown is (or contains) T",
          .parse =
              [](LineParser& p, TextArgs& a) {
                a.target = p.target();
                // Has to be read between the target and the text, as the syntax orders them; the
                // result selects substring or whole-text comparison in the runner.
                a.contains = p.keyword("contains");
                a.text = p.next("text").text;
              },
          .run =
              [](Session& s, const TextArgs& a) {
                auto& t = s.find_on<engine::Text>(a.target, "text");
                // Both comparisons are case-sensitive.
                if (a.contains)
                  s.check(t.text.find(a.text) != std::string::npos, "text containing " + in_quotes(a.text),
                          in_quotes(t.text));
                else
                  s.check(t.text == a.text, "text " + in_quotes(a.text), in_quotes(t.text));
              },
      }),
      row<NumberArgs>({
          .words = "expect fill",
          .syntax = "expect fill TARGET V",
          .meaning = "an image's fill amount",
          .parse =
              [](LineParser& p, NumberArgs& a) {
                a.target = p.target();
                a.value = p.number("fill amount");
              },
          .run =
              [](Session& s, const NumberArgs& a) {
                auto& img = s.find_on<engine::Image>(a.target, "image");
                // The fill is stored as a 32-bit float, so 0.7 reads back as about 0.69999999 and
                // plain equality with the parsed double would fail.
                s.check(std::abs(img.fill_amount() - a.value) <= 1e-4, "fill " + number_text(a.value),
                        number_text(img.fill_amount()));
              },
      }),
      row<FlagArgs>({
          .words = "expect kinematic",
          .syntax = "expect kinematic TARGET B",
          .meaning = "the rigid body on the object (or above it) is kinematic",
          .parse = parse_flag,
          .run =
              [](Session& s, const FlagArgs& a) {
                Object& o = s.object_of(a.target);
                auto* body = o.get_component_in_parent<engine::RigidBody>();
                // Without this error `expect kinematic TARGET false` could not be told apart from
                // a target that has no body at all.
                if (!body) throw LineError("expect kinematic: no rigid body on " + o.path() + " or its parents");
                check_flag(s, a, "kinematic", body->is_kinematic());
              },
      }),
      row<FieldArgs>({
          .words = "expect field",
          .syntax = "expect field Type.field|TARGET:Type.field V [TOL]",
          .meaning = "a field's value ([i]: one item of a list field), or what it refers to",
          .parse = parse_field,
          .run = run_field,
      }),
      row<VectorArgs>({
          .words = "expect rotation",
          .syntax = "expect rotation TARGET PITCH YAW ROLL [TOL]",
          .meaning = "the rotation in the world, within TOL degrees (0.5)",
          .parse = [](LineParser& p, VectorArgs& a) { parse_vector(p, a, {"pitch", "yaw", "roll"}); },
          .run =
              [](Session& s, const VectorArgs& a) {
                Object& o = s.object_of(a.target);
                const glm::vec3 want{a.x, a.y, a.z};
                const double tol = a.tolerance.value_or(0.5);
                // The wanted angles are turned into a quaternion because different angle triples
                // can mean the same rotation; a yaw of 370 equals a yaw of 10.
                const glm::quat q = o.rotation(), e = Object::euler_degrees(want);
                // A quaternion and its negative describe the same rotation, hence the absolute
                // value. Rounding can push the dot product slightly above 1, where acos would give
                // NaN and the check would fail for a perfect match, hence the cap.
                const double d = std::min(1.0, std::abs(static_cast<double>(glm::dot(q, e))));
                // For unit quaternions the dot product is the cosine of half the angle between
                // them: two rotations 90 degrees apart give about 0.7071, whose acos is 45
                // degrees, doubled to 90.
                const double angle = 2.0 * std::acos(d) * 180.0 / 3.14159265358979323846;
                s.check(angle <= tol, "rotation " + vec_text(want) + " (within " + number_text(tol) + " degrees)",
                        vec_text(Object::to_euler_degrees(q)) + ", " + number_text(angle) + " degrees off");
              },
      }),
      row<PendingArgs>({
          .words = "expect pending",
          .syntax = "expect pending TARGET OP B",
          .meaning = "a delayed call of OP is scheduled on that component and not yet run",
          .parse =
              [](LineParser& p, PendingArgs& a) {
                a.target = p.target();
                a.operation = p.name("operation");
                a.flag = p.boolean();
              },
          .run =
              [](Session& s, const PendingArgs& a) {
                Component& comp = s.component_of(a.target);
                const bool pending = engine::runtime().scheduler().pending(comp, a.operation);
                // With B false the check passes when no such call is waiting.
                s.check(pending == a.flag, a.target.text + " " + a.operation + " pending " + bool_text(a.flag),
                        bool_text(pending));
              },
      }),
      row<VectorArgs>({
          .words = "expect position",
          .syntax = "expect position TARGET X Y Z [TOL]",
          .meaning = "the position in the world, each within TOL (0.01)",
          .parse = [](LineParser& p, VectorArgs& a) { parse_vector(p, a, {"x", "y", "z"}); },
          .run =
              [](Session& s, const VectorArgs& a) {
                Object& o = s.object_of(a.target);
                glm::vec3 want{a.x, a.y, a.z};
                double tol = a.tolerance.value_or(0.01);
                glm::vec3 at = o.position();
                // Each axis is tested on its own, so the accepted region is a cube and not a
                // sphere: being off by 0.009 on all three axes passes at the default 0.01 although
                // the distance is about 0.0156.
                bool ok = std::abs(at.x - want.x) <= tol && std::abs(at.y - want.y) <= tol &&
                          std::abs(at.z - want.z) <= tol;
                s.check(ok, "position " + vec_text(want), vec_text(at));
              },
      }),
      row<NearArgs>({
          .words = "expect near",
          .syntax = "expect near TARGET OTHER D",
          .meaning = "the two are at most D apart",
          .parse =
              [](LineParser& p, NearArgs& a) {
                a.target = p.target();
                a.other = p.target("other target");
                a.distance = p.number("distance");
              },
          .run =
              [](Session& s, const NearArgs& a) {
                Object& x = s.object_of(a.target);
                Object& y = s.object_of(a.other);
                // Measured between the two objects' positions, so their sizes play no part.
                float d = glm::length(x.position() - y.position());
                s.check(d <= a.distance, a.target.text + " within " + number_text(a.distance) + " of " + a.other.text,
                        "distance " + number_text(d));
              },
      }),
      row<MovedArgs>({
          .words = "expect moved",
          .syntax = "expect moved TARGET MIN [MAX]",
          .meaning = "how far the object moved since the last mark",
          .parse =
              [](LineParser& p, MovedArgs& a) {
                a.target = p.target();
                a.least = p.number("least distance");
                a.most = p.optional_number("greatest distance");
              },
          .run =
              [](Session& s, const MovedArgs& a) {
                Object& o = s.object_of(a.target);
                auto it = s.marked.find(Session::key_of(o.id()));
                // Only objects recorded at the last mark have a starting position; one without an
                // entry is an error, since there is no distance to judge.
                if (it == s.marked.end())
                  throw LineError("expect moved: " + o.path() + " was not there at the last mark");
                // This is the straight line from the marked position to the present one, not the
                // path travelled: an object that goes out 5 units and comes back has moved 0.
                float d = glm::length(o.position() - it->second);
                // Both limits are inclusive. With `2 3` a move of 2.5 passes and 3.5 fails;
                // without MAX both would pass.
                bool ok = d >= a.least && (!a.most || d <= *a.most);
                std::string want = "moved at least " + number_text(a.least) +
                                   (a.most ? " and at most " + number_text(*a.most) : "");
                s.check(ok, want, "moved " + number_text(d));
              },
      }),
      row<MaterialArgs>({
          .words = "expect material",
          .syntax = "expect material TARGET NAME...|same Type.field",
          .meaning = "the renderer's materials, named or as a list field holds them",
          .parse =
              [](LineParser& p, MaterialArgs& a) {
                a.target = p.target();
                // `same` in first place is taken as the keyword, so it cannot begin a list of
                // material names.
                if (p.keyword("same")) {
                  a.same = p.target("material list field");
                  if (a.same->base != TargetSpec::Base::field)
                    throw ScenarioSyntaxError("expect material same takes Type.field, not " + a.same->text);
                } else {
                  // The first name is read outside the loop so that the line has to give at least
                  // one; the loop then takes whatever remains.
                  a.names.push_back(p.name("material name"));
                  while (p.more()) a.names.push_back(p.name("material name"));
                }
              },
          .run = run_material,
      }),
      row<AnimatorArgs>({
          .words = "expect animator",
          .syntax = "expect animator TARGET PARAM|enabled B",
          .meaning = "an animator's boolean parameter, or whether it is enabled",
          .parse =
              [](LineParser& p, AnimatorArgs& a) {
                a.target = p.target();
                a.parameter = p.name("parameter or enabled");
                a.flag = p.boolean();
              },
          .run =
              [](Session& s, const AnimatorArgs& a) {
                auto& anim = s.find_on<engine::Animator>(a.target, "animator");
                const std::string& param = a.parameter;
                // The word is tested before any parameter lookup, so it means the component's own
                // switch even if the animator has a parameter called "enabled".
                if (param == "enabled") {
                  s.check(anim.enabled() == a.flag, "animator enabled " + bool_text(a.flag), bool_text(anim.enabled()));
                } else {
                  // Checked before the value is read so that a misspelt parameter stops the line
                  // instead of being judged as if it had a value.
                  if (!anim.has_parameter(param))
                    throw LineError("expect animator: no parameter " + param + " on " + anim.object().path());
                  s.check(anim.get_bool(param) == a.flag, "animator " + param + " " + bool_text(a.flag),
                          bool_text(anim.get_bool(param)));
                }
              },
      }),
      row<FlagArgs>({
          .words = "expect playing",
          .syntax = "expect playing TARGET B",
          .meaning = "an audio source is playing",
          .parse = parse_flag,
          .run =
              [](Session& s, const FlagArgs& a) {
                check_flag(s, a, "playing", s.find_on<engine::AudioSource>(a.target, "audio source").is_playing());
              },
      }),
      row<NumberArgs>({
          .words = "expect volume",
          .syntax = "expect volume TARGET V",
          .meaning = "an audio source's volume",
          .parse =
              [](LineParser& p, NumberArgs& a) {
                a.target = p.target();
                a.value = p.number("volume");
              },
          .run =
              [](Session& s, const NumberArgs& a) {
                auto& src = s.find_on<engine::AudioSource>(a.target, "audio source");
                // This is the source's own setting, before the effects volume that `expect heard`
                // takes into account; the tolerance absorbs the rounding between float and double.
                s.check(std::abs(src.volume - a.value) <= 1e-4, "volume " + number_text(a.value),
                        number_text(src.volume));
              },
      }),
      row<NumberArgs>({
          .words = "expect heard",
          .syntax = "expect heard TARGET V",
          .meaning = "the volume an audio source is heard at: its own, times the effects volume for an effect",
          .parse =
              [](LineParser& p, NumberArgs& a) {
                a.target = p.target();
                a.value = p.number("volume");
              },
          .run =
              [](Session& s, const NumberArgs& a) {
                auto& src = s.find_on<engine::AudioSource>(a.target, "audio source");
                // Read once so that the verdict and the reported number come from the same value.
                const float heard = src.heard_volume();
                s.check(std::abs(heard - a.value) <= 1e-4, "heard at " + number_text(a.value),
                        number_text(heard));
              },
      }),
      row<TextArgs>({
          .words = "expect clip",
          .syntax = "expect clip TARGET \"NAME\"",
          .meaning = "an audio source's clip",
          .parse =
              [](LineParser& p, TextArgs& a) {
                a.target = p.target();
                a.text = p.next("clip").text;
              },
          .run =
              [](Session& s, const TextArgs& a) {
                auto& src = s.find_on<engine::AudioSource>(a.target, "audio source");
                // The whole stored clip name must match, including case; there is no `contains`
                // form here.
                s.check(src.clip == a.text, "clip " + in_quotes(a.text), in_quotes(src.clip));
              },
      }),
  };
}

}  // namespace headless
