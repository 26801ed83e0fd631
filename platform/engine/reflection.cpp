/*
 * Keeps the program's table of types by name and answers lookups in it, for code that binds scene
 * data or calls operations by name. Types add themselves through register_type, and their builders
 * append fields, operations and routines through the add_ helpers. Lookups by member name walk
 * from a type up its base chain, so a derived entry hides an inherited one of the same name. The
 * value and JSON helpers serve the field codecs, which report a bad value as FieldError or as a
 * message.
 */
#include "platform/engine/reflection.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// A function-local static is built on first use, so types can register from static initialisers in
// other source files whatever order those run in. The map holds bare pointers, so each TypeInfo
// must outlive it.
std::map<std::string, const TypeInfo*, std::less<>>& registry() {
  static std::map<std::string, const TypeInfo*, std::less<>> types;
  return types;
}
}  // namespace

// A component value yields the object that owns it. The id is looked up afresh, so a destroyed
// target gives nullptr.
Object* value_object(const Value& v) {
  if (v.kind == Value::Kind::object) return object_table().get(v.id);
  if (v.kind == Value::Kind::component) {
    Component* c = component_table().get(v.id);
    return c ? &c->object() : nullptr;
  }
  return nullptr;
}

Component* value_component(const Value& v) {
  return v.kind == Value::Kind::component ? component_table().get(v.id) : nullptr;
}

// The parser keeps 1 and 1.0 apart, so they are described as "an integer" and "a number".
std::string json_kind(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::string: return "a text";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    default: return "a value";
  }
}

float json_float(const nlohmann::json& j) {
  if (!j.is_number()) throw FieldError("expected a number, found " + json_kind(j));
  const double d = j.get<double>();
  // The check is made on the double, because converting a value beyond float's range is undefined:
  // 1e39 is refused, while 0.1 passes and is rounded to the nearest float.
  if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    char text[40];
    std::snprintf(text, sizeof text, "%g", d);
    throw FieldError("number " + std::string(text) + " is out of range");
  }
  return static_cast<float>(d);
}

float json_float(const nlohmann::json& j, const std::string& what) {
  try {
    return json_float(j);
  } catch (const FieldError& e) {
    throw FieldError(what + ": " + e.what());
  }
}

bool TypeInfo::is_a(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->operations)
      if (o.name == n) return &o;
  return nullptr;
}

const RoutineInfo* TypeInfo::routine(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& r : t->routines)
      if (r.name == n) return &r;
  return nullptr;
}

// Entries without an `is` test are skipped, so they can be found by name only.
const OperationInfo* TypeInfo::operation_of(const std::type_info& fn_type, const void* fn) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& o : t->operations)
      if (o.is && o.is(fn_type, fn)) return &o;
  return nullptr;
}

const std::map<std::string, const TypeInfo*, std::less<>>& all_types() { return registry(); }

const TypeInfo* find_type(std::string_view name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second;
}

// With several types in one role, the first by type name wins.
const TypeInfo* find_role(std::string_view role) {
  for (const auto& [name, info] : registry())
    if (info->role == role) return info;
  return nullptr;
}

// Goes through each type's own fields only; inherited ones are reset at the type that declares
// them.
void reset_static_fields() {
  for (const auto& [name, info] : registry())
    for (const auto& f : info->fields)
      if (f.reset) f.reset();
}

// Registering the same TypeInfo again is harmless; only a different one under a taken name throws.
void detail::register_type(const TypeInfo* info) {
  auto [it, added] = registry().emplace(info->name, info);
  if (!added && it->second != info)
    throw DuplicateType("two types are registered as \"" + info->name + "\"");
}

// The reference is good only until the next field is added, since the vector may move its entries.
FieldInfo& detail::add_field(TypeInfo& info, std::string_view name, std::string (*kind)(),
                             bool is_list) {
  FieldInfo& f = info.fields.emplace_back();
  f.name = name;
  f.kind = kind;
  f.is_list = is_list;
  return f;
}

OperationInfo& detail::add_operation(TypeInfo& info, std::string_view name) {
  OperationInfo& o = info.operations.emplace_back();
  o.name = name;
  return o;
}

RoutineInfo& detail::add_routine(TypeInfo& info, std::string_view name) {
  RoutineInfo& r = info.routines.emplace_back();
  r.name = name;
  return r;
}

}  // namespace engine
