// Scenario commands that act on objects as a player, the physics world or a component would.

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/physics/physics.h"
#include "platform/headless/scenario_commands.h"
#include "platform/headless/scenario_session.h"

namespace headless {

namespace {

using engine::Component;
using engine::Object;
using engine::Value;

// Builds a table of commands that change the running game by calling into its objects, components
// and physics. In each row, parse fills an argument struct with targets still unresolved, and run
// resolves them through the session, so a name is looked up in the scene as it stands when the
// command's turn comes. Bad syntax throws from parse, while a target or operation that does not
// fit throws LineError from run. Engine calls that return a text report failure that way, with
// empty meaning success. Trigger and collision commands deliver to two sides in turn and look both
// up again in between.
struct TargetArgs {
  TargetSpec target;
};

// The argument is empty when none was written, which run tells apart from a written `none`.
struct CallArgs {
  TargetSpec target;
  std::string operation;
  std::optional<Literal> argument;
};

struct PairArgs {
  TargetSpec target, other;
};

// One optional number serves both forms: a height offset when `at` is set, a yaw otherwise.
struct PlaceArgs {
  TargetSpec target;
  std::optional<TargetSpec> at;  // place TARGET at OTHER [DY]
  double x = 0, y = 0, z = 0;   // or at X Y Z
  std::optional<double> yaw_or_height;
};

// Values are kept as written; run brings them into range.
struct DriveArgs {
  TargetSpec target;
  double throttle = 0, steer = 0;
  std::optional<double> brake;
};

// Used by both `hold` and `set`: for the first, active means held, for the second, switched on.
struct SetArgs {
  TargetSpec target;
  bool active = false;
};

// The field is an ordinary target spec, but parse lets through just the Type.field form with an
// optional index and no further steps.
struct AssignArgs {
  TargetSpec field;
  Literal value;
};

struct FillArgs {
  TargetSpec target;
  double amount = 0;
};

// Shared by `enter`, `exit` and `collide`; the order matters for the first two, where the first
// target is the trigger.
void parse_pair(LineParser& p, PairArgs& a) {
  a.target = p.target();
  a.other = p.target("other target");
}

// As the physics world does: both sides hear of the other.
void trigger(Session& s, const PairArgs& a, bool enter) {
  engine::Collider* trigger = s.collider_of(a.target, true);
  engine::Collider* other = s.collider_of(a.other, false);
  if (!trigger->active_and_enabled() || !other->active_and_enabled()) return;  // physics would not see it
  // Ids are taken before any delivery, because a handler may destroy either collider and leave
  // these pointers dangling.
  engine::Id tid = trigger->id(), oid = other->id();
  // Enter and exit differ in nothing but the function called, so both commands share the lookup
  // and the liveness checks.
  auto deliver = enter ? &engine::deliver_trigger_enter : &engine::deliver_trigger_exit;
  deliver(*trigger, *other);
  auto* t2 = static_cast<engine::Collider*>(engine::component_table().get(tid));
  auto* o2 = static_cast<engine::Collider*>(engine::component_table().get(oid));
  // The second delivery swaps the arguments so that the other side is the receiver. It uses the
  // freshly looked up pointers and is skipped if either collider is gone.
  if (t2 && o2) deliver(*o2, *t2);
}

}  // namespace

std::vector<CommandRow> act_commands() {
  return {
      row<TargetArgs>({
          .words = "press",
          .syntax = "press TARGET",
          .meaning = "presses a button, which must be shown and enabled",
          .parse = [](LineParser& p, TargetArgs& a) { a.target = p.target(); },
          .run =
              [](Session& s, const TargetArgs& a) {
                // Resolving the target, finding the button and checking that it can be pressed all
                // come before press, so a refused command leaves the button untouched.
                Object& o = s.object_of(a.target);
                auto* button = o.get_component<engine::Button>();
                if (!button) throw LineError("press " + a.target.text + ": no button on " + o.path());
                // Two conditions are needed: the object may be inactive through a parent even
                // though the button is enabled, or active with its button disabled.
                if (!o.active_in_scene() || !button->enabled())
                  throw LineError("press " + a.target.text + ": the button " + o.path() +
                                  " is not shown, so no player can press it");
                button->press();
              },
      }),
      row<SetArgs>({
          .words = "hold",
          .syntax = "hold TARGET true|false",
          .meaning = "holds a shown button or slider (a finger on a pedal, the wheel) or lets it go",
          .parse =
              [](LineParser& p, SetArgs& a) {
                a.target = p.target();
                a.active = p.boolean();
              },
          .run =
              [](Session& s, const SetArgs& a) {
                Object& o = s.object_of(a.target);
                auto* button = o.get_component<engine::Button>();
                // A button takes precedence: the slider is not looked for when the object has one.
                auto* slider = button ? nullptr : o.get_component<engine::Slider>();
                if (!button && !slider)
                  throw LineError("hold " + a.target.text + ": no button or slider on " + o.path());
                // Both kinds are viewed as a component so that one enabled check below serves
                // either.
                engine::Component* c = button ? static_cast<engine::Component*>(button) : slider;
                // Applies to taking hold, not to letting go. A control hidden while held can still
                // be released, so a script is not stuck with a finger on it.
                if (a.active && (!o.active_in_scene() || !c->enabled()))
                  throw LineError("hold " + a.target.text + ": " + o.path() +
                                  " is not shown, so no finger can hold it");
                if (button) button->set_held(a.active);
                else slider->set_held(a.active);
              },
      }),
      row<CallArgs>({
          .words = "call",
          .syntax = "call TARGET OP [ARG]",
          .meaning = "calls a component's operation, with a value or a target",
          .parse =
              [](LineParser& p, CallArgs& a) {
                a.target = p.target();
                a.operation = p.name("operation");
                // Passing true lets a bare word that is not a number, boolean or none name a
                // target, so an operation can receive an object or component.
                if (p.more()) a.argument = p.literal("argument", true);
              },
          .run =
              [](Session& s, const CallArgs& a) {
                Component& target = s.component_of(a.target);
                // Operations are looked up by name on the component's own type, so what `call` can
                // reach depends on the target.
                const engine::OperationInfo* op = target.type().operation(a.operation);
                if (!op) throw LineError("call: " + target.type().name + " has no operation " + a.operation);
                Value arg = a.argument ? s.literal_value(*a.argument) : Value::none();
                // Tests whether an argument was written, so a written `none` satisfies an
                // operation that takes one.
                if (op->has_argument && !a.argument)
                  throw LineError("call: " + a.operation + " takes " + op->argument_kind());
                // The operation answers with an error text, which is turned into a LineError so
                // that the script line fails visibly.
                std::string err = op->call(target, arg);
                if (!err.empty()) throw LineError("call " + a.operation + ": " + err);
              },
      }),
      row<PairArgs>({
          .words = "enter",
          .syntax = "enter TARGET OTHER",
          .meaning = "OTHER enters the trigger TARGET: both sides hear it",
          .parse = parse_pair,
          .run = [](Session& s, const PairArgs& a) { trigger(s, a, true); },
      }),
      row<PairArgs>({
          .words = "exit",
          .syntax = "exit TARGET OTHER",
          .meaning = "OTHER leaves the trigger TARGET: both sides hear it",
          .parse = parse_pair,
          .run = [](Session& s, const PairArgs& a) { trigger(s, a, false); },
      }),
      row<PairArgs>({
          .words = "collide",
          .syntax = "collide TARGET OTHER",
          .meaning = "a collision begins between the two: both sides hear it",
          .parse = parse_pair,
          .run =
              [](Session& s, const PairArgs& a) {
                engine::Collider* x = s.collider_of(a.target, false);
                engine::Collider* y = s.collider_of(a.other, false);
                // Returns quietly rather than throwing: a disabled collider takes part in no
                // contact, so the command has no effect.
                if (!x->active_and_enabled() || !y->active_and_enabled()) return;
                // The contact point is estimated as the midpoint of the two object positions, not
                // of their surfaces: objects at (0, 0, 0) and (2, 0, 4) give (1, 0, 2). Computing
                // it before the deliveries gives both sides the same point even if the first
                // handler moves something.
                glm::vec3 point = (x->object().position() + y->object().position()) * 0.5f;
                // Kept for the lookup after the first delivery, when x and y may no longer be
                // valid.
                engine::Id idx = x->id(), idy = y->id();
                engine::deliver_collision_begin(*x, engine::Collision{y, &y->object(), point, {}, {}});
                // The first delivery may have destroyed or switched off either side.
                auto* x2 = static_cast<engine::Collider*>(engine::component_table().get(idx));
                auto* y2 = static_cast<engine::Collider*>(engine::component_table().get(idy));
                // Uses the looked up pointers, with the roles exchanged: y2 receives, and x2 is
                // described as what it hit.
                if (x2 && y2)
                  engine::deliver_collision_begin(*y2, engine::Collision{x2, &x2->object(), point, {}, {}});
              },
      }),
      row<PlaceArgs>({
          .words = "place",
          .syntax = "place TARGET X Y Z [YAW]|at OTHER [DY]",
          .meaning = "moves the object with its rigid bodies and stops them",
          .parse =
              [](LineParser& p, PlaceArgs& a) {
                a.target = p.target();
                // The bare word `at` selects the form; without it three coordinates are required.
                if (p.keyword("at")) {
                  a.at = p.target("other target");
                  a.yaw_or_height = p.optional_number("height");
                } else {
                  a.x = p.number("x");
                  a.y = p.number("y");
                  a.z = p.number("z");
                  a.yaw_or_height = p.optional_number("yaw");
                }
              },
          .run =
              [](Session& s, const PlaceArgs& a) {
                Object& o = s.object_of(a.target);
                if (a.at) {
                  Object& other = s.object_of(*a.at);
                  // A missing height counts as 0. With OTHER at height 2 and DY 1.5 the object
                  // goes to 3.5.
                  float dy = static_cast<float>(a.yaw_or_height.value_or(0.0));
                  // This form also copies the other object's rotation, so the placed object faces
                  // the same way.
                  engine::physics_place(o, other.position() + glm::vec3(0.0f, dy, 0.0f), other.rotation());
                } else {
                  glm::vec3 at{static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(a.z)};
                  // Stays empty when no yaw was written, so physics_place can tell that from a yaw
                  // of 0.
                  std::optional<float> yaw;
                  if (a.yaw_or_height) yaw = static_cast<float>(*a.yaw_or_height);
                  engine::physics_place(o, at, yaw);
                }
              },
      }),
      row<DriveArgs>({
          .words = "drive",
          .syntax = "drive TARGET THROTTLE STEER [BRAKE]",
          .meaning = "holds a vehicle's controls (each -1 to 1) until changed",
          .parse =
              [](LineParser& p, DriveArgs& a) {
                a.target = p.target();
                a.throttle = p.number("throttle");
                a.steer = p.number("steer");
                a.brake = p.optional_number("brake");
              },
          .run =
              [](Session& s, const DriveArgs& a) {
                Object& o = s.object_of(a.target);
                auto& drive = engine::script_hooks().drive;
                // The hook is an optional function, empty until something installs it; calling it
                // empty would throw an exception that does not say what is missing.
                if (!drive) throw LineError("drive: no vehicle package in this program");
                // Out-of-range input is limited rather than refused: 1.5 becomes 1 and -3 becomes
                // -1.
                auto clamp1 = [](double x) { return static_cast<float>(std::clamp(x, -1.0, 1.0)); };
                // Leaving out the brake sends 0, so a later `drive` without one clears a brake set
                // earlier.
                std::string err = drive(o, clamp1(a.throttle), clamp1(a.steer), a.brake ? clamp1(*a.brake) : 0.0f);
                if (!err.empty()) throw LineError("drive " + a.target.text + ": " + err);
              },
      }),
      row<SetArgs>({
          .words = "set",
          .syntax = "set TARGET true|false",
          .meaning = "switches the object on or off",
          .parse =
              [](LineParser& p, SetArgs& a) {
                a.target = p.target();
                a.active = p.boolean();
              },
          .run = [](Session& s, const SetArgs& a) { s.object_of(a.target).set_active(a.active); },
      }),
      row<TargetArgs>({
          .words = "show",
          .syntax = "show TARGET",
          .meaning = "switches on the object and every object above it",
          .parse = [](LineParser& p, TargetArgs& a) { a.target = p.target(); },
          .run =
              [](Session& s, const TargetArgs& a) {
                std::vector<Object*> chain;
                // Walks from the object up to its root, so the chain runs from child to ancestor.
                for (Object* o = &s.object_of(a.target); o; o = o->parent()) chain.push_back(o);
                // Goes through the chain backwards, root first. For A/B/C it holds C, B, A and
                // switches on A, then B, then C, so by the time an object is switched on its
                // ancestors already are.
                for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->set_active(true);
              },
      }),
      row<AssignArgs>({
          .words = "assign",
          .syntax = "assign Type.field[i] V",
          .meaning = "sets a field (or one item of a list field) to a value or a target",
          .parse =
              [](LineParser& p, AssignArgs& a) {
                a.field = p.target();
                // Checked at parse time, so a target of another form is reported before the
                // scenario starts playing.
                if (a.field.base != TargetSpec::Base::field || !a.field.steps.empty())
                  throw ScenarioSyntaxError("assign takes a field, Type.field or Type.field[i], not " +
                                            a.field.text);
                a.value = p.literal("value", true);
              },
          .run =
              [](Session& s, const AssignArgs& a) {
                Session::FieldRef f = s.field_ref(a.field);
                Value value = s.literal_value(a.value);
                if (f.index) {
                  // A single item is changed by reading the whole list, replacing one entry in
                  // that value and writing the list back through the same setter used for a plain
                  // field.
                  Value whole = f.field->get(f.owner);
                  if (whole.kind != Value::Kind::list) throw LineError("assign: " + f.text + " is not a list");
                  // Indices start at 0, so a list of 3 items takes 2 and refuses 3. The list is
                  // replaced in, never extended.
                  if (*f.index >= static_cast<int>(whole.list.size()))
                    throw LineError("assign: " + f.text + ": index past the end (" +
                                    std::to_string(whole.list.size()) + " items)");
                  whole.list[static_cast<std::size_t>(*f.index)] = value;
                  // From here on value is the full list, so the set below serves both forms.
                  value = whole;
                }
                // The setter may refuse the value; its text becomes the LineError, prefixed with
                // the field as the session names it.
                std::string err = f.field->set(f.owner, value);
                if (!err.empty()) throw LineError("assign " + f.text + ": " + err);
              },
      }),
      row<FillArgs>({
          .words = "fill",
          .syntax = "fill TARGET V",
          .meaning = "sets an image's fill amount",
          .parse =
              [](LineParser& p, FillArgs& a) {
                a.target = p.target();
                a.amount = p.number("fill amount");
              },
          .run =
              [](Session& s, const FillArgs& a) {
                // The narrowing to float cannot overflow, because LineParser::number accepts just
                // values that fit a 32-bit float.
                s.find_on<engine::Image>(a.target, "image").set_fill_amount(static_cast<float>(a.amount));
              },
      }),
  };
}

}  // namespace headless
