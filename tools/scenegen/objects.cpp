/*
 * Builds the JSON fragments of a scene bottom up. Numbers pass through num into vectors, and named
 * starts an object that the setters then change in place, returning the same reference so calls
 * can nest. Components, bindings and prefab instances are separate values, moved in where they are
 * attached. Keys keep insertion order, so the order of calls shows in the output.
 */
#include "tools/scenegen/objects.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

namespace scenegen {

// Narrowing to float and reading its shortest text back drops the digits a widened float would
// show: 0.1 comes out as 0.1, not 0.10000000149011612, and 3.0 as 3.
J num(double x) {
  const float f = static_cast<float>(x);
  char buf[64];
  const auto end = std::to_chars(buf, buf + sizeof buf, f).ptr;
  *end = '\0';
  const double shortest = std::strtod(buf, nullptr);
  // The bound keeps the integer cast in range; infinities fail it, NaN fails the equality, and
  // both leave as doubles.
  if (shortest == std::trunc(shortest) && std::fabs(shortest) < 1e9)
    return J(static_cast<int64_t>(shortest));  // also turns -0 into 0
  return J(shortest);
}

J vec2(double x, double y) { return J::array({num(x), num(y)}); }
J vec3(double x, double y, double z) { return J::array({num(x), num(y), num(z)}); }
J rgba(double r, double g, double b, double a) {
  return J::array({num(r), num(g), num(b), num(a)});
}

J named(const std::string& name) {
  J o;
  o["name"] = name;
  return o;
}

J& add(J& object, J component) {
  // The first push turns the missing key's null into an array.
  object["components"].push_back(std::move(component));
  return object;
}

J& child(J& object, J c) {
  object["children"].push_back(std::move(c));
  return object;
}

J& hide(J& object) {
  object["active"] = false;
  return object;
}

J& tag(J& object, const std::string& tag) {
  object["tag"] = tag;
  return object;
}

J& place(J& object, double x, double y, double z) {
  object["position"] = vec3(x, y, z);
  return object;
}

J& turn(J& object, double pitch, double yaw, double roll) {
  // All zeros write nothing, so a rotation set earlier stays.
  if (pitch != 0 || yaw != 0 || roll != 0) object["rotation"] = vec3(pitch, yaw, roll);
  return object;
}

J& resize(J& object, double x, double y, double z) {
  object["scale"] = vec3(x, y, z);
  return object;
}

J renderer(const std::string& mesh, const std::string& material, bool shadow) {
  // The explicit vector selects the other overload; passing the string on would recurse.
  return renderer(mesh, std::vector<std::string>{material}, shadow);
}

J renderer(const std::string& mesh, const std::vector<std::string>& materials, bool shadow) {
  J r{{"type", "MeshRenderer"}, {"mesh", mesh}, {"materials", materials}};
  if (!shadow) r["cast_shadow"] = false;
  return r;
}

J box_collider(bool trigger, J size, J center) {
  J c{{"type", "Collider"}, {"shape", "box"}};
  if (trigger) c["is_trigger"] = true;
  // Null means not given, and the key is left out.
  if (!size.is_null()) c["size"] = std::move(size);
  if (!center.is_null()) c["center"] = std::move(center);
  return c;
}

J prefab(const std::string& path, const std::string& name) {
  return J{{"prefab", path}, {"name", name}};
}

J call(const std::string& target, const std::string& op, J arg) {
  J b{{"target", target}, {"op", op}};
  if (!arg.is_null()) b["arg"] = std::move(arg);
  return b;
}

J list(std::vector<J> items) {
  // Starting from an array makes an empty list [] instead of null.
  J a = J::array();
  for (J& i : items) a.push_back(std::move(i));
  return a;
}

}  // namespace scenegen
