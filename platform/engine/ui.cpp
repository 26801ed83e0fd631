#include "platform/engine/ui.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace engine {

void Codec<glm::vec2>::from_json(const nlohmann::json& j, glm::vec2& out, LoadContext&) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
    throw FieldError("expected a pair [x, y], found " + json_kind(j));
  out = {json_float(j[0], "x"), json_float(j[1], "y")};
}

std::string Codec<glm::vec2>::from_value(const Value& v, glm::vec2& out) {
  if (v.kind != Value::Kind::vec3) return "expected a pair, found " + v.describe();
  out = {v.v.x, v.v.y};
  return {};
}

void Codec<glm::vec4>::from_json(const nlohmann::json& j, glm::vec4& out, LoadContext&) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    throw FieldError("expected a colour [r, g, b] or [r, g, b, a], found " + json_kind(j));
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

UiRect::Box UiRect::screen_box(const Object& o, glm::vec2 screen) {
  if (const UiRect* r = o.get_component<UiRect>()) return r->box(screen);
  if (o.parent()) return screen_box(*o.parent(), screen);
  return Box{{0.0f, 0.0f}, screen};
}

UiRect::Box UiRect::box(glm::vec2 screen) const {
  Box parent = object().parent() ? screen_box(*object().parent(), screen) : Box{{0, 0}, screen};
  if (stretch) return parent;
  float scale = screen.y / reference_height;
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

void Codec<ButtonBinding>::from_json(const nlohmann::json& j, ButtonBinding& out, LoadContext& ctx) {
  if (!j.is_object() || !j.contains("target") || !j["target"].is_string() || !j.contains("op") ||
      !j["op"].is_string())
    throw FieldError("expected " + describe());
  for (const auto& [key, value] : j.items())
    if (key != "target" && key != "op" && key != "arg")
      throw FieldError("binding: unknown key \"" + key + "\"");
  std::string target = j["target"].get<std::string>();
  if (target.find(':') == std::string::npos)
    throw FieldError("binding target \"" + target + "\" must name its component: \"/path:Type\"");
  Component* c = ctx.resolve_component(target, Button::static_type());
  out.target = c;
  out.operation = j["op"].get<std::string>();
  const OperationInfo* op = c->type().operation(out.operation);
  if (!op) throw FieldError(c->type().name + " has no operation \"" + out.operation + "\"");
  out.argument = Value::none();
  if (j.contains("arg")) {
    const auto& a = j["arg"];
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
  if (op->has_argument && out.argument.kind == Value::Kind::none)
    throw FieldError(out.operation + " takes " + op->argument_kind() + " as its argument");
  if (!op->has_argument && out.argument.kind != Value::Kind::none)
    throw FieldError(out.operation + " takes no argument");
}

Value Codec<ButtonBinding>::to_value(const ButtonBinding& b) {
  return Value::of_list({Value::component(b.target.id()), Value::text(b.operation), b.argument});
}

std::string Codec<ButtonBinding>::from_value(const Value&, ButtonBinding&) {
  return "button bindings are set by scenes";
}

void Button::press() {
  if (!interactable) return;
  if (observer) observer(*this, Event::pressed);
  // Copy first: an operation may change or destroy this button.
  std::vector<ButtonBinding> bindings = on_click;
  for (const ButtonBinding& b : bindings) {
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

ENGINE_REGISTER_COMPONENT(UiRect, t) {
  t.field("anchor", &UiRect::anchor)
      .field("pivot", &UiRect::pivot)
      .field("offset", &UiRect::offset)
      .field("size", &UiRect::size)
      .field("stretch", &UiRect::stretch);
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
  t.property("picture", &Image::picture_size);
}

ENGINE_REGISTER_COMPONENT(Button, t) {
  t.role("button")
      .field("on_click", &Button::on_click)
      .field("interactable", &Button::interactable)
      .field("pressed_color", &Button::pressed_color)
      .op("Press", &Button::press);
}

}  // namespace engine
