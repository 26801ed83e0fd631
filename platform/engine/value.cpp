/*
 * Turns values into text for messages. kind_name gives the name of a kind, while describe renders
 * the content, calling itself for the elements of a list and looking up objects and components by
 * id as it is called, so one that is gone by then is reported as destroyed.
 */
#include "platform/engine/value.h"

#include <cstdio>

#include "platform/engine/reflection.h"

namespace engine {

const char* kind_name(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::none: return "none";
    case Value::Kind::boolean: return "a boolean";
    case Value::Kind::integer: return "an integer";
    case Value::Kind::real: return "a number";
    case Value::Kind::text: return "a text";
    case Value::Kind::vec3: return "a vector";
    case Value::Kind::object: return "an object";
    case Value::Kind::component: return "a component";
    case Value::Kind::list: return "a list";
  }
  return "?";
}

namespace {
std::string number_text(double d) {
  char buf[64];
  // Nine significant digits tell any two 32-bit floats apart: 0.1f widened to double prints as
  // 0.100000001. A whole real loses its point, so 3.0 reads "3", just like the integer.
  std::snprintf(buf, sizeof buf, "%.9g", d);
  return buf;
}
}  // namespace

std::string Value::describe() const {
  switch (kind) {
    case Kind::none: return "none";
    case Kind::boolean: return b ? "true" : "false";
    case Kind::integer: return std::to_string(i);
    case Kind::real: return number_text(d);
    case Kind::text: return "\"" + s + "\"";
    case Kind::vec3:
      return "(" + number_text(v.x) + ", " + number_text(v.y) + ", " + number_text(v.z) + ")";
    case Kind::object: {
      Object* o = value_object(*this);
      return o ? o->path() : "a destroyed object";
    }
    case Kind::component: {
      Component* c = value_component(*this);
      // Path, colon and type name, the form in which a scenario target names a component.
      return c ? c->object().path() + ":" + c->type().name : "a destroyed component";
    }
    case Kind::list: {
      std::string out = "[";
      for (std::size_t k = 0; k < list.size(); ++k) out += (k ? ", " : "") + list[k].describe();
      return out + "]";
    }
  }
  return "?";
}

}  // namespace engine
