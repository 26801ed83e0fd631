#pragma once
// The reflection registry. Each component type registers, in one short table next to the class,
// its type name, its scene-settable fields, its operations (at most one argument) and its
// routines. The scene loader binds fields through it, buttons and delayed calls call operations
// by name, and the scenario runner reads fields and calls operations.
//
//   ENGINE_REGISTER(Door, t) {
//     t.field("speed", &Door::speed).op("Open", &Door::Open).routine("Swing", &Door::Swing);
//   }

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/bound_function.h"
#include "platform/engine/ref.h"
#include "platform/engine/value.h"

namespace engine {

class Component;
struct TypeInfo;
class Material;

// A field that could not be bound: the message says what is wrong with the value.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the scene loader offers a field while binding it.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Paths: "/Root/Child" from the roots of the file, "./Child" from the file's own root object
  // (prefabs). Throw FieldError when nothing is there.
  virtual Object* resolve_object(std::string_view path) = 0;
  // "path" (the one component of `type` on that object) or "path:TypeName".
  virtual Component* resolve_component(std::string_view path, const TypeInfo& type) = 0;
  virtual std::shared_ptr<Material> resolve_material(std::string_view name) = 0;
};

// Finds objects and components for Values (the scenario runner, buttons).
Object* value_object(const Value& v);
Component* value_component(const Value& v);
std::string json_kind(const nlohmann::json& j);
// A JSON number as a 32-bit float; FieldError when it is not a number or does not fit one
// (1e300 is not taken for infinity).
float json_float(const nlohmann::json& j);
// Like json_float, naming the part of a value that is wrong ("x: ...").
float json_float(const nlohmann::json& j, const std::string& what);

// Conversion of field types to and from scene JSON and Values. Specialised per field type;
// other headers add their own (materials, button bindings).
template <typename T, typename Enable = void>
struct Codec;

template <>
struct Codec<bool> {
  static std::string describe() { return "a boolean"; }
  static void from_json(const nlohmann::json& j, bool& out, LoadContext&) {
    if (!j.is_boolean()) throw FieldError("expected a boolean, found " + json_kind(j));
    out = j.get<bool>();
  }
  static Value to_value(bool v) { return Value::boolean(v); }
  static std::string from_value(const Value& v, bool& out) {
    if (v.kind != Value::Kind::boolean) return "expected a boolean, found " + v.describe();
    out = v.b;
    return {};
  }
};

template <>
struct Codec<int32_t> {
  static std::string describe() { return "an integer"; }
  static void from_json(const nlohmann::json& j, int32_t& out, LoadContext&) {
    if (!j.is_number_integer()) throw FieldError("expected an integer, found " + json_kind(j));
    if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      throw FieldError("integer " + std::to_string(j.get<uint64_t>()) + " is out of range");
    auto x = j.get<int64_t>();
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
      throw FieldError("integer " + std::to_string(x) + " is out of range");
    out = static_cast<int32_t>(x);
  }
  static Value to_value(int32_t v) { return Value::integer(v); }
  static std::string from_value(const Value& v, int32_t& out) {
    if (v.kind != Value::Kind::integer) return "expected an integer, found " + v.describe();
    if (v.i < std::numeric_limits<int32_t>::min() || v.i > std::numeric_limits<int32_t>::max())
      return "integer out of range";
    out = static_cast<int32_t>(v.i);
    return {};
  }
};

template <>
struct Codec<float> {
  static std::string describe() { return "a number"; }
  static void from_json(const nlohmann::json& j, float& out, LoadContext&) {
    out = json_float(j);
  }
  static Value to_value(float v) { return Value::real(v); }
  static std::string from_value(const Value& v, float& out) {
    if (!v.is_number()) return "expected a number, found " + v.describe();
    const double d = v.number();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
      return "number " + v.describe() + " is out of range";
    out = static_cast<float>(d);
    return {};
  }
};

template <>
struct Codec<std::string> {
  static std::string describe() { return "a text"; }
  static void from_json(const nlohmann::json& j, std::string& out, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text, found " + json_kind(j));
    out = j.get<std::string>();
  }
  static Value to_value(const std::string& v) { return Value::text(v); }
  static std::string from_value(const Value& v, std::string& out) {
    if (v.kind != Value::Kind::text) return "expected a text, found " + v.describe();
    out = v.s;
    return {};
  }
};

template <>
struct Codec<glm::vec3> {
  static std::string describe() { return "a vector [x, y, z]"; }
  static void from_json(const nlohmann::json& j, glm::vec3& out, LoadContext&) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
        !j[2].is_number())
      throw FieldError("expected a vector [x, y, z], found " + json_kind(j));
    out = {json_float(j[0], "x"), json_float(j[1], "y"), json_float(j[2], "z")};
  }
  static Value to_value(glm::vec3 v) { return Value::vector3(v); }
  static std::string from_value(const Value& v, glm::vec3& out) {
    if (v.kind != Value::Kind::vec3) return "expected a vector, found " + v.describe();
    out = v.v;
    return {};
  }
};

template <>
struct Codec<nlohmann::json> {
  static std::string describe() { return "data"; }
  static void from_json(const nlohmann::json& j, nlohmann::json& out, LoadContext&) { out = j; }
  static Value to_value(const nlohmann::json& v) { return Value::text(v.dump()); }
  static std::string from_value(const Value& v, nlohmann::json& out) {
    if (v.kind != Value::Kind::text) return "expected a text with JSON";
    auto parsed = nlohmann::json::parse(v.s, nullptr, false);
    if (parsed.is_discarded()) return "not valid JSON";
    out = parsed;
    return {};
  }
};

template <>
struct Codec<ObjectRef> {
  static std::string describe() { return "an object"; }
  static void from_json(const nlohmann::json& j, ObjectRef& out, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) throw FieldError("expected an object path, found " + json_kind(j));
    out = ctx.resolve_object(j.get<std::string>());
  }
  static Value to_value(const ObjectRef& v) { return Value::object(v ? v.id() : Id{}); }
  static std::string from_value(const Value& v, ObjectRef& out) {
    if (v.kind == Value::Kind::none) {
      out.reset();
      return {};
    }
    Object* o = value_object(v);
    if (!o) return "expected an object, found " + v.describe();
    out = o;
    return {};
  }
};

template <typename C>
struct Codec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static std::string describe() { return "a component " + std::string(C::static_type().name); }
  static void from_json(const nlohmann::json& j, Handle<C>& out, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) throw FieldError("expected a component path, found " + json_kind(j));
    Component* c = ctx.resolve_component(j.get<std::string>(), C::static_type());
    C* typed = dynamic_cast<C*>(c);
    if (!typed)
      throw FieldError("\"" + j.get<std::string>() + "\" is not a " +
                       std::string(C::static_type().name));
    out = typed;
  }
  static Value to_value(const Handle<C>& v) { return Value::component(v ? v.id() : Id{}); }
  static std::string from_value(const Value& v, Handle<C>& out);
};

template <typename E>
struct Codec<std::vector<E>> {
  static std::string describe() { return "a list of " + Codec<E>::describe().substr(2); }
  static void from_json(const nlohmann::json& j, std::vector<E>& out, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list, found " + json_kind(j));
    std::vector<E> items(j.size());
    for (std::size_t k = 0; k < j.size(); ++k) {
      try {
        Codec<E>::from_json(j[k], items[k], ctx);
      } catch (const FieldError& e) {
        throw FieldError("[" + std::to_string(k) + "]: " + e.what());
      }
    }
    out = std::move(items);
  }
  static Value to_value(const std::vector<E>& v) {
    std::vector<Value> items;
    items.reserve(v.size());
    for (const auto& e : v) items.push_back(Codec<E>::to_value(e));
    return Value::of_list(std::move(items));
  }
  static std::string from_value(const Value& v, std::vector<E>& out) {
    if (v.kind != Value::Kind::list) return "expected a list, found " + v.describe();
    std::vector<E> items(v.list.size());
    for (std::size_t k = 0; k < v.list.size(); ++k) {
      std::string err = Codec<E>::from_value(v.list[k], items[k]);
      if (!err.empty()) return "[" + std::to_string(k) + "]: " + err;
    }
    out = std::move(items);
    return {};
  }
};

struct FieldInfo {
  std::string name;
  // Readable description of the expected value (asked for only when a message needs it: types
  // may refer to each other, so nothing is computed while types register).
  std::string (*kind)() = nullptr;
  bool is_static = false;
  bool is_list = false;
  BoundFunction<Value(const Component*)> get;
  BoundFunction<std::string(Component*, const Value&)> set;  // "" or what is wrong
  BoundFunction<void(Component*, const nlohmann::json&, LoadContext&)> from_json;
  BoundFunction<void()> reset;  // static fields: back to the value at process start
  // Copies the member itself from one component to another of the same type (copies of
  // objects); empty for accessor fields, which copy through get and set.
  BoundFunction<void(const Component* from, Component* to)> copy;
};

struct OperationInfo {
  std::string name;
  bool has_argument = false;
  std::string (*argument_kind)() = nullptr;
  BoundFunction<std::string(Component&, const Value&)> call;  // "" or what is wrong
  // Whether the operation is the member function at `fn` (a pointer to a member function
  // pointer of type `fn_type`); empty for operations made from a function object.
  BoundFunction<bool(const std::type_info& fn_type, const void* fn)> is;
};

struct RoutineInfo {
  std::string name;
  BoundFunction<Routine(Component&)> make;
};

struct TypeInfo {
  std::string name;
  std::string role;  // the engine's role name ("image", "text", ...) or empty
  const TypeInfo* base = nullptr;
  BoundFunction<std::unique_ptr<Component>()> create;  // empty for abstract and static-only types
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<RoutineInfo> routines;
  uint32_t steps = 0;
  BoundFunction<bool(const Component&)> is_instance;  // dynamic type test

  bool is_a(const TypeInfo& other) const;
  const FieldInfo* field(std::string_view n) const;  // own or inherited
  const OperationInfo* operation(std::string_view n) const;
  const RoutineInfo* routine(std::string_view n) const;
  // The operation registered for a member function, own or inherited, or nullptr.
  const OperationInfo* operation_of(const std::type_info& fn_type, const void* fn) const;
};

// All registered types, by name.
const std::map<std::string, const TypeInfo*, std::less<>>& all_types();
const TypeInfo* find_type(std::string_view name);
const TypeInfo* find_role(std::string_view role);
// Class-wide fields back to their values at process start (a fresh install in the scenario runner).
void reset_static_fields();

namespace detail {
// Adds a type to the registry. Two types under one name are a fault of the program: it throws
// DuplicateType (at start-up, while the types register, that ends the program with its message).
void register_type(const TypeInfo* info);
// A new, empty entry at the end of a type's table, for TypeBuilder to fill in. Out of line, so
// that each line of a registration stays a few calls.
FieldInfo& add_field(TypeInfo& info, std::string_view name, std::string (*kind)(), bool is_list);
OperationInfo& add_operation(TypeInfo& info, std::string_view name);
RoutineInfo& add_routine(TypeInfo& info, std::string_view name);
}  // namespace detail

struct DuplicateType : std::logic_error {
  using std::logic_error::logic_error;
};

// Sets the registration a component answers type() with (see register_variant).
struct VariantAccess {
  static void set(Component& c, const TypeInfo* variant) { c.variant_ = variant; }
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  TypeBuilder& role(std::string r) {
    info_.role = std::move(r);
    return *this;
  }

  template <typename B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = &B::static_type();
    return *this;
  }

  template <typename M, typename C>
  TypeBuilder& field(std::string_view name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo& f = detail::add_field(info_, name, &Codec<M>::describe, is_vector<M>::value);
    f.get.bind([member](const Component* c) {
      return Codec<M>::to_value(static_cast<const T*>(c)->*member);
    });
    f.set.bind([member](Component* c, const Value& v) {
      return Codec<M>::from_value(v, static_cast<T*>(c)->*member);
    });
    f.from_json.bind([member](Component* c, const nlohmann::json& j, LoadContext& ctx) {
      Codec<M>::from_json(j, static_cast<T*>(c)->*member, ctx);
    });
    if constexpr (std::is_copy_assignable_v<M>) {
      f.copy.bind([member](const Component* from, Component* to) {
        static_cast<T*>(to)->*member = static_cast<const T*>(from)->*member;
      });
    }
    return *this;
  }

  // A class-wide field. Its value now (at registration, during start-up) is the one a fresh
  // start returns to.
  template <typename M>
  TypeBuilder& static_field(std::string_view name, M* variable) {
    FieldInfo& f = detail::add_field(info_, name, &Codec<M>::describe, is_vector<M>::value);
    f.is_static = true;
    f.get.bind([variable](const Component*) { return Codec<M>::to_value(*variable); });
    f.set.bind([variable](Component*, const Value& v) { return Codec<M>::from_value(v, *variable); });
    f.reset.bind([variable, initial = *variable]() { *variable = initial; });
    return *this;
  }

  // A field read and written through the class's own accessors (a setter that checks its value,
  // a computed value). Without a setter the field is read-only.
  template <typename V, typename C>
  TypeBuilder& property(std::string name, V (C::*getter)() const, void (C::*setter)(V) = nullptr) {
    static_assert(std::is_base_of_v<C, T>);
    using M = std::remove_cvref_t<V>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = &Codec<M>::describe;
    f.get = [getter](const Component* c) { return Codec<M>::to_value((static_cast<const T*>(c)->*getter)()); };
    f.set = [setter, n = f.name](Component* c, const Value& v) -> std::string {
      if (!setter) return n + " is read-only";
      M m{};
      std::string err = Codec<M>::from_value(v, m);
      if (err.empty()) (static_cast<T*>(c)->*setter)(m);
      return err;
    };
    f.from_json = [setter, n = f.name](Component* c, const nlohmann::json& j, LoadContext& ctx) {
      if (!setter) throw FieldError(n + " is read-only");
      M m{};
      Codec<M>::from_json(j, m, ctx);
      (static_cast<T*>(c)->*setter)(m);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field with hand-made accessors.
  TypeBuilder& raw_field(FieldInfo f) {
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <typename C>
  TypeBuilder& op(std::string_view name, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    OperationInfo& o = detail::add_operation(info_, name);
    o.call.bind([fn](Component& c, const Value& arg) -> std::string {
      if (arg.kind != Value::Kind::none) return "takes no argument";
      (static_cast<T&>(c).*fn)();
      return {};
    });
    o.is.bind([fn](const std::type_info& fn_type, const void* p) {
      return fn_type == typeid(fn) && *static_cast<const decltype(fn)*>(p) == fn;
    });
    return *this;
  }

  // An operation made from a function object: (T&) or (T&, argument). Used where one class serves
  // several names and each registration binds its own data (the menu's per-mode operations).
  template <typename Arg = void>
  TypeBuilder& op_fn(std::string name, std::function<void(T&, Arg)> fn)
    requires(!std::is_void_v<Arg>)
  {
    using A = std::remove_cvref_t<Arg>;
    OperationInfo o;
    o.name = std::move(name);
    o.has_argument = true;
    o.argument_kind = &Codec<A>::describe;
    o.call = [fn](Component& c, const Value& arg) -> std::string {
      A a{};
      std::string err = Codec<A>::from_value(arg, a);
      if (!err.empty()) return err;
      fn(static_cast<T&>(c), a);
      return {};
    };
    info_.operations.push_back(std::move(o));
    return *this;
  }
  TypeBuilder& op_fn(std::string name, std::function<void(T&)> fn) {
    OperationInfo o;
    o.name = std::move(name);
    o.call = [fn](Component& c, const Value& arg) -> std::string {
      if (arg.kind != Value::Kind::none) return "takes no argument";
      fn(static_cast<T&>(c));
      return {};
    };
    info_.operations.push_back(std::move(o));
    return *this;
  }

  template <typename C, typename A>
  TypeBuilder& op(std::string_view name, void (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cvref_t<A>;
    OperationInfo& o = detail::add_operation(info_, name);
    o.has_argument = true;
    o.argument_kind = &Codec<Arg>::describe;
    o.call.bind([fn](Component& c, const Value& arg) -> std::string {
      Arg a{};
      std::string err = Codec<Arg>::from_value(arg, a);
      if (!err.empty()) return err;
      (static_cast<T&>(c).*fn)(a);
      return {};
    });
    return *this;
  }

  template <typename C>
  TypeBuilder& routine(std::string_view name, Routine (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    detail::add_routine(info_, name).make.bind([fn](Component& c) { return (static_cast<T&>(c).*fn)(); });
    return *this;
  }

 private:
  template <typename M>
  struct is_vector : std::false_type {};
  template <typename E>
  struct is_vector<std::vector<E>> : std::true_type {};

  TypeInfo& info_;
};

template <typename T>
const TypeInfo& build_type(const char* name, void (*body)(TypeBuilder<T>&)) {
  static TypeInfo info;
  info.name = name;
  if constexpr (std::is_base_of_v<Component, T>) {
    // A class with a protected constructor (a base that needs its derived class's data) cannot
    // be created under its own name.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    info.is_instance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    if constexpr (!std::is_same_v<decltype(&T::on_frame), decltype(&Component::on_frame)>)
      info.steps |= step_frame;
    if constexpr (!std::is_same_v<decltype(&T::on_late_frame),
                                  decltype(&Component::on_late_frame)>)
      info.steps |= step_late_frame;
    if constexpr (!std::is_same_v<decltype(&T::on_overlay), decltype(&Component::on_overlay)>)
      info.steps |= step_overlay;
    if constexpr (!std::is_same_v<decltype(&T::on_fixed_frame),
                                  decltype(&Component::on_fixed_frame)>)
      info.steps |= step_fixed;
  }
  TypeBuilder<T> builder(info);
  body(builder);
  detail::register_type(&info);
  return info;
}

// Registers class T (already registered under its own name) once more under `name`, for classes
// that serve several names and differ only in data: scenes create a T under that name, `setup`
// gives the new component its data, and the component answers type() with this registration.
// The registration inherits every field, operation and routine of T's own; `body` adds what is
// this name's own (its class-wide fields). Nothing can create T under its own name then.
template <typename T>
const TypeInfo& register_variant(std::string name, std::function<void(T&)> setup,
                                 const std::function<void(TypeBuilder<T>&)>& body = {}) {
  static_assert(std::is_base_of_v<Component, T> && !std::is_abstract_v<T>);
  const TypeInfo& own = T::static_type();
  const_cast<TypeInfo&>(own).create = nullptr;
  auto* info = new TypeInfo();  // lives as long as the program, as every registration does
  // Held from a pointer that is never destroyed, so that it is still reachable after the
  // registry itself is gone at exit (the leak check of the sanitizer build looks then).
  static auto* const held = new std::vector<std::unique_ptr<TypeInfo>>();
  held->emplace_back(info);
  info->name = std::move(name);
  info->base = &own;
  info->steps = own.steps;
  info->is_instance = [info](const Component& c) { return c.type().is_a(*info); };
  info->create = [info, setup] {
    auto made = std::make_unique<T>();
    VariantAccess::set(*made, info);
    if (setup) setup(*made);
    return std::unique_ptr<Component>(std::move(made));
  };
  TypeBuilder<T> builder(*info);
  if (body) body(builder);
  detail::register_type(info);
  return *info;
}

template <typename C>
std::string Codec<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>>::from_value(
    const Value& v, Handle<C>& out) {
  if (v.kind == Value::Kind::none) {
    out.reset();
    return {};
  }
  if (Component* c = value_component(v)) {
    if (C* typed = dynamic_cast<C*>(c)) {
      out = typed;
      return {};
    }
    return "expected a " + std::string(C::static_type().name) + ", found " + v.describe();
  }
  if (Object* o = value_object(v)) {
    if (C* typed = o->template get_component<C>()) {
      out = typed;
      return {};
    }
    return "object " + o->path() + " has no " + std::string(C::static_type().name);
  }
  return "expected a " + std::string(C::static_type().name) + ", found " + v.describe();
}

}  // namespace engine

// Defines the reflection table of a component (or of a class with only class-wide fields).
#define ENGINE_REGISTER(Class, builder)                                                  \
  static void engine_register_body_##Class(::engine::TypeBuilder<Class>& builder);      \
  const ::engine::TypeInfo& Class::static_type() {                                      \
    static const ::engine::TypeInfo& info =                                             \
        ::engine::build_type<Class>(#Class, &engine_register_body_##Class);              \
    return info;                                                                         \
  }                                                                                      \
  [[maybe_unused]] static const bool engine_registered_##Class = (Class::static_type(), true); \
  static void engine_register_body_##Class(::engine::TypeBuilder<Class>& builder)

#define ENGINE_REGISTER_COMPONENT(Class, builder) ENGINE_REGISTER(Class, builder)

// For classes that are not components but have class-wide fields the scenario can read.
#define ENGINE_STATIC_CLASS(Class) \
 public:                           \
  static const ::engine::TypeInfo& static_type();

namespace engine {

template <typename C>
void Component::invoke(void (C::*operation)(), double seconds) {
  const OperationInfo* op = type().operation_of(typeid(operation), &operation);
  if (!op) throw std::logic_error("a delayed call names an operation that " + type().name +
                                  " does not register");
  invoke(op->name, seconds);
}

template <typename T>
T* Object::get_component() const {
  return static_cast<T*>(get_component(T::static_type()));
}
template <typename T>
T* Object::get_component_in_children(bool include_inactive) const {
  return static_cast<T*>(get_component_in_children(T::static_type(), include_inactive));
}
template <typename T>
T* Object::get_component_in_parent() const {
  return static_cast<T*>(get_component_in_parent(T::static_type()));
}
template <typename T>
std::vector<T*> Object::get_components() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c->type().is_a(T::static_type())) out.push_back(static_cast<T*>(c.get()));
  return out;
}
template <typename T>
T* Object::add_component() {
  return static_cast<T*>(add_component(T::static_type()));
}

}  // namespace engine
