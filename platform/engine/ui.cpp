/*
 * Turns scene JSON and tool values into UI data, computes where elements lie on the screen, and
 * runs the operations bound to buttons and sliders. Layout is worked out on demand: a box asks its
 * nearest ancestor with a UiRect for that one's box, up to the screen or the game area. Bindings
 * are resolved while a scene loads, so a wrong path or operation is refused there; a press or a
 * changed value then calls them by operation name. The registrations at the end expose fields,
 * properties and operations to scenes and tools.
 */
#include "platform/engine/ui.h"

#include <algorithm>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace engine {

void Codec<glm::vec2>::from_json(const nlohmann::json& j, glm::vec2& out, LoadContext&) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw FieldError("expected a pair [x, y], found " + json_kind(j));
  out = {json_float(j[0], "x"), json_float(j[1], "y")};
}

// Pairs travel as a vec3 value; the third part is dropped without complaint.
std::string Codec<glm::vec2>::from_value(const Value& v, glm::vec2& out) {
  if (v.kind != Value::Kind::vec3) return "expected a pair, found " + v.describe();
  out = {v.v.x, v.v.y};
  return {};
}

void Codec<glm::vec4>::from_json(const nlohmann::json& j, glm::vec4& out, LoadContext&) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw FieldError("expected a colour [r, g, b] or [r, g, b, a], found " + json_kind(j));
  // Starting from ones makes alpha 1 when only three parts are given: [0.2, 0.4, 0.6] becomes
  // (0.2, 0.4, 0.6, 1). The result is built aside, so a bad part leaves `out` untouched.
  glm::vec4 c{1.0f};
  for (std::size_t k = 0; k < j.size(); ++k) {
    if (!j[k].is_number()) throw FieldError("colour parts are numbers");
    c[static_cast<int>(k)] = json_float(j[k], "colour part " + std::to_string(k));
  }
  out = c;
}

std::string Codec<glm::vec4>::from_value(const Value& v, glm::vec4& out) {
  if (v.kind != Value::Kind::list || (v.list.size() != 3 && v.list.size() != 4))
    return "expected a colour, found " + v.describe();
  glm::vec4 c{1.0f};
  for (std::size_t k = 0; k < v.list.size(); ++k) {
    if (!v.list[k].is_number()) return "colour parts are numbers";
    c[static_cast<int>(k)] = static_cast<float>(v.list[k].number());
  }
  out = c;
  return {};
}

// The smaller of the two ratios, so a layout of the reference size fits both ways. A screen 2
// times the reference height but 1.5 times its width gives 1.5.
float UiRect::screen_scale(glm::vec2 screen) {
  return std::max(0.0f, std::min(screen.y / reference_height, screen.x / reference_width));
}

// The height is held to half the reference height before scaling. As the scale never exceeds
// screen.y / reference_height, the strip takes at most half of the screen and game_area() keeps
// the rest. The strip lies at the large y end, since y grows downwards here.
UiRect::Box UiRect::reserved_strip(glm::vec2 screen) {
  float h = std::clamp(reserved_bottom, 0.0f, reference_height * 0.5f) * screen_scale(screen);
  return Box{{0.0f, screen.y - h}, screen};
}

UiRect::Box UiRect::game_area(glm::vec2 screen) {
  return Box{{0.0f, 0.0f}, {screen.x, reserved_strip(screen).min.y}};
}

// The same fit as screen_scale(), applied to what the strip leaves, so game elements shrink as the
// strip grows. With no strip the two scales are equal.
float UiRect::game_scale(glm::vec2 screen) {
  Box a = game_area(screen);
  return screen_scale(a.max - a.min);
}

// The flag is inherited: one enabled UiRect with screen_layer, on the object or on an ancestor,
// puts the whole subtree on the screen layer. A disabled one does not count.
bool UiRect::on_screen_layer(const Object& o) {
  for (const Object* p = &o; p; p = p->parent())
    if (const UiRect* r = p->get_component<UiRect>(); r && r->enabled() && r->screen_layer) return true;
  return false;
}

float UiRect::scale_of(const Object& o, glm::vec2 screen) {
  return on_screen_layer(o) ? screen_scale(screen) : game_scale(screen);
}

namespace {
// The box of `o`'s nearest laid-out parent, or the layer's whole area for a top element.
UiRect::Box parent_box(const Object& o, glm::vec2 screen, bool screen_layer) {
  // Ancestors without a UiRect are skipped, while a disabled UiRect still serves as the parent
  // box, unlike in on_screen_layer(). r->box() calls back into this function, so the walk recurses
  // to the topmost UiRect.
  for (const Object* p = o.parent(); p; p = p->parent())
    if (const UiRect* r = p->get_component<UiRect>()) return r->box(screen);
  return screen_layer ? UiRect::Box{{0.0f, 0.0f}, screen} : UiRect::game_area(screen);
}
}  // namespace

UiRect::Box UiRect::screen_box(const Object& o, glm::vec2 screen) {
  if (const UiRect* r = o.get_component<UiRect>()) return r->box(screen);
  return parent_box(o, screen, on_screen_layer(o));
}

UiRect::Box UiRect::box(glm::vec2 screen) const {
  const bool layer = on_screen_layer(object());
  Box parent = parent_box(object(), screen, layer);
  if (stretch) return parent;
  float scale = layer ? screen_scale(screen) : game_scale(screen);
  // Anchor is a share of the parent's box; offset and size are in reference units and need the
  // scale. Along one axis, with a parent from 0 to 200, anchor 0.5, offset 10, scale 2, size 40
  // and pivot 0.5: the point is 100 + 20 = 120, the scaled size 80, and the box runs from 80 to
  // 160.
  glm::vec2 point = parent.min + (parent.max - parent.min) * anchor + offset * scale;
  glm::vec2 s = size * scale;
  glm::vec2 min = point - s * pivot;
  return Box{min, min + s};
}

void Image::set_fill_amount(float amount) {
  if (!(amount >= 0.0f)) amount = 0.0f;  // also catches NaN
  fill_amount_ = std::min(amount, 1.0f);
}

std::string Image::picture_size() const {
  if (!picture_) return {};
  return std::to_string(static_cast<int>(picture_->rect.z)) + "x" +
         std::to_string(static_cast<int>(picture_->rect.w));
}

namespace {

// {"target": "/path:Type", "op": "Name"} (and "arg" where `with_argument`): the component and
// its operation, or FieldError saying what is wrong.
std::pair<Component*, const OperationInfo*> binding_target(const nlohmann::json& j,
                                                           LoadContext& ctx, const TypeInfo& owner,
                                                           bool with_argument,
                                                           const std::string& expected) {
  if (!j.is_object() || !j.contains("target") || !j["target"].is_string() || !j.contains("op") ||
      !j["op"].is_string())
    throw FieldError("expected " + expected);
  // Unknown keys are refused, so a misspelt one cannot be silently ignored. "arg" counts as
  // unknown for sliders, whose argument is the slider's value.
  for (const auto& [key, value] : j.items())
    if (key != "target" && key != "op" && (key != "arg" || !with_argument))
      throw FieldError("binding: unknown key \"" + key + "\"");
  std::string target = j["target"].get<std::string>();
  if (target.find(':') == std::string::npos)
    throw FieldError("binding target \"" + target + "\" must name its component: \"/path:Type\"");
  Component* c = ctx.resolve_component(target, owner);
  const std::string name = j["op"].get<std::string>();
  const OperationInfo* op = c->type().operation(name);
  if (!op) throw FieldError(c->type().name + " has no operation \"" + name + "\"");
  return {c, op};
}

}  // namespace

void Codec<ButtonBinding>::from_json(const nlohmann::json& j, ButtonBinding& out,
                                     LoadContext& ctx) {
  auto [c, op] = binding_target(j, ctx, Button::static_type(), true, describe());
  out.target = c;
  out.operation = op->name;
  out.argument = Value::none();
  if (j.contains("arg")) {
    const auto& a = j["arg"];
    // The unsigned test must come before the integer one, which also accepts unsigned numbers:
    // 9223372036854775808 does not fit an int64_t and would change its value in the conversion. An
    // explicit null reaches the last branch and is refused.
    if (a.is_boolean()) {
      out.argument = Value::boolean(a.get<bool>());
    } else if (a.is_number_unsigned() &&
               a.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      throw FieldError("binding arg: integer " + std::to_string(a.get<uint64_t>()) + " is out of range");
    } else if (a.is_number_integer()) {
      out.argument = Value::integer(a.get<int64_t>());
    } else if (a.is_number()) {
      out.argument = Value::real(a.get<double>());
    } else if (a.is_string()) {
      out.argument = Value::text(a.get<std::string>());
    } else {
      throw FieldError("binding arg: a number, boolean or text");
    }
  }
  // Only the presence of an argument is checked here, not that its kind suits the operation. What
  // the call itself reports is logged by press().
  if (op->has_argument && out.argument.kind == Value::Kind::none)
    throw FieldError(out.operation + " takes " + op->argument_kind() + " as its argument");
  if (!op->has_argument && out.argument.kind != Value::Kind::none)
    throw FieldError(out.operation + " takes no argument");
}

Value Codec<ButtonBinding>::to_value(const ButtonBinding& b) {
  return Value::of_list({Value::component(b.target.id()), Value::text(b.operation), b.argument});
}

// Bindings can be read as values but not written back; this refuses whatever it is given.
std::string Codec<ButtonBinding>::from_value(const Value&, ButtonBinding&) {
  return "button bindings are set by scenes";
}

// A button that is not interactable does nothing, and its observer is not told. The observer runs
// before the bindings are copied, so a change it makes to on_click already counts for this press.
void Button::press() {
  if (!interactable) return;
  if (observer) observer(*this, Event::pressed);
  // Copy first: an operation may change or destroy this button.
  std::vector<ButtonBinding> bindings = on_click;
  for (const ButtonBinding& b : bindings) {
    // Looked up afresh for each binding, as an earlier operation may have destroyed this target. A
    // missing target or operation is skipped and the rest still run.
    Component* c = b.target.get();
    if (!c) continue;
    const OperationInfo* op = c->type().operation(b.operation);
    if (!op) continue;
    std::string err = op->call(*c, b.argument);
    if (!err.empty())
      log().warning(std::string(Log::engine_prefix) + "button " + object().path() + ": " +
                    b.operation + ": " + err);
  }
}

void Codec<ValueBinding>::from_json(const nlohmann::json& j, ValueBinding& out, LoadContext& ctx) {
  auto [c, op] = binding_target(j, ctx, Slider::static_type(), false, describe());
  out.target = c;
  out.operation = op->name;
  if (!op->has_argument)
    throw FieldError(out.operation + " takes no argument, so it cannot take a value");
}

Value Codec<ValueBinding>::to_value(const ValueBinding& b) {
  return Value::of_list({Value::component(b.target.id()), Value::text(b.operation)});
}

std::string Codec<ValueBinding>::from_value(const Value&, ValueBinding&) {
  return "value bindings are set by scenes";
}

// The bounds are sorted first, so a slider whose min_value is above its max_value still clamps
// properly.
float Slider::clamp(float v) const {
  float lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
  if (!(v >= lo)) v = lo;  // also catches NaN
  return std::min(v, hi);
}

void Slider::set_value_without_notify(float v) {
  value_ = clamp(v);
  show();
}

// Does not look at `interactable`; only drag_to() does, so code and bindings can move a slider the
// player cannot.
void Slider::set_value(float v) {
  float before = value_;
  set_value_without_notify(v);
  // Compared after clamping: at 10 in a range of 0 to 10, setting 15 calls nobody. This also ends
  // the loop when two sliders of equal range set each other, since the value coming back is the
  // one already held.
  if (value_ == before) return;
  // Copy first: an operation may change or destroy this slider.
  std::vector<ValueBinding> bindings = on_value_changed;
  for (const ValueBinding& b : bindings) {
    Component* c = b.target.get();
    if (!c) continue;
    const OperationInfo* op = c->type().operation(b.operation);
    if (!op) continue;
    std::string err = op->call(*c, Value::real(value_));
    if (!err.empty())
      log().warning(std::string(Log::engine_prefix) + "slider " + object().path() + ": " +
                    b.operation + ": " + err);
  }
}

void Slider::drag_to(float fraction) {
  if (!interactable) return;
  if (!(fraction >= 0.0f)) fraction = 0.0f;
  fraction = std::min(fraction, 1.0f);
  // Runs from min_value to max_value even when they are reversed: from 10 to 0, a fraction of 0.25
  // gives 7.5, and show() turns that back into 0.25.
  set_value(min_value + (max_value - min_value) * fraction);
}

void Slider::show() {
  float span = max_value - min_value;
  // An empty range would divide by zero, so it shows as 0. The share can leave 0 to 1 if the range
  // was changed after the value was set; set_fill_amount() clamps it for the fill, and the knob
  // clamps its own copy below.
  float share = span != 0.0f ? (value_ - min_value) / span : 0.0f;
  if (Image* f = fill.get()) f->set_fill_amount(share);
  if (Object* k = knob.get())
    if (UiRect* r = k->get_component<UiRect>()) r->anchor.x = std::clamp(share, 0.0f, 1.0f);
}

ENGINE_REGISTER_COMPONENT(UiRect, t) {
  t.field("anchor", &UiRect::anchor)
      .field("pivot", &UiRect::pivot)
      .field("offset", &UiRect::offset)
      .field("size", &UiRect::size)
      .field("stretch", &UiRect::stretch)
      .field("screen_layer", &UiRect::screen_layer);
}

ENGINE_REGISTER_COMPONENT(Text, t) {
  t.role("text")
      .field("text", &Text::text)
      .field("font_size", &Text::font_size)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment);
}

ENGINE_REGISTER_COMPONENT(Image, t) {
  t.role("image")
      .field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fill_method", &Image::fill_method);
  // The fill amount goes through its setter, so it stays within 0 and 1.
  t.property("fill_amount", &Image::fill_amount, &Image::set_fill_amount);
  // Registered with a getter alone, so the size can be read but not set.
  t.property("picture", &Image::picture_size);
}

ENGINE_REGISTER_COMPONENT(Button, t) {
  t.role("button")
      .field("on_click", &Button::on_click)
      .field("interactable", &Button::interactable)
      .field("focusable", &Button::focusable)
      .field("pressed_color", &Button::pressed_color)
      .op("Press", &Button::press);
}

// The value is clamped to the range in force when it is set; changing min_value or max_value later
// neither clamps it again nor redraws the fill and knob.
ENGINE_REGISTER_COMPONENT(Slider, t) {
  t.role("slider")
      .field("min_value", &Slider::min_value)
      .field("max_value", &Slider::max_value)
      .field("fill", &Slider::fill)
      .field("knob", &Slider::knob)
      .field("on_value_changed", &Slider::on_value_changed)
      .field("interactable", &Slider::interactable)
      // Set by the scene, it starts there without calling anyone.
      .property("value", &Slider::value, &Slider::set_value_without_notify)
      .op("SetValue", &Slider::set_value);
}

}  // namespace engine
