/*
 * A tagged record in which `kind` says which of the other fields carries the content; the rest
 * keep their defaults. The static makers set the tag and its field together, and readers are
 * expected to test `kind` before they touch a field. Objects and components share `id`, so the tag
 * alone tells them apart.
 */
#pragma once
// A dynamically typed value: what the scenario runner and the buttons pass to operations and
// read back from fields.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/handle.h"

namespace engine {

struct Value {
  enum class Kind { none, boolean, integer, real, text, vec3, object, component, list };
  Kind kind = Kind::none;
  bool b = false;
  int64_t i = 0;
  double d = 0.0;
  std::string s;
  glm::vec3 v{0.0f};
  Id id;
  std::vector<Value> list;

  static Value none() { return {}; }
  static Value boolean(bool x) {
    Value r;
    r.kind = Kind::boolean;
    r.b = x;
    return r;
  }
  static Value integer(int64_t x) {
    Value r;
    r.kind = Kind::integer;
    r.i = x;
    return r;
  }
  static Value real(double x) {
    Value r;
    r.kind = Kind::real;
    r.d = x;
    return r;
  }
  static Value text(std::string x) {
    Value r;
    r.kind = Kind::text;
    r.s = std::move(x);
    return r;
  }
  static Value vector3(glm::vec3 x) {
    Value r;
    r.kind = Kind::vec3;
    r.v = x;
    return r;
  }
  static Value object(Id x) {
    Value r;
    // An id that is not valid turns into none, so a value of kind object or component made here
    // starts out with a valid id. The object may still be destroyed later.
    r.kind = x.valid() ? Kind::object : Kind::none;
    r.id = x;
    return r;
  }
  static Value component(Id x) {
    Value r;
    r.kind = x.valid() ? Kind::component : Kind::none;
    r.id = x;
    return r;
  }
  static Value of_list(std::vector<Value> x) {
    Value r;
    r.kind = Kind::list;
    r.list = std::move(x);
    return r;
  }

  bool is_number() const { return kind == Kind::integer || kind == Kind::real; }
  // Meaningful after is_number(): for any kind but integer it returns `d`, which is 0 in a text or
  // a boolean. Integers beyond 2^53 may be rounded.
  double number() const { return kind == Kind::integer ? static_cast<double>(i) : d; }
  // A short readable form, for messages ("3", "0.5", "\"abc\"", "/Hud/Pause", "none").
  std::string describe() const;
};

const char* kind_name(Value::Kind kind);

}  // namespace engine
