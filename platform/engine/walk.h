#pragma once
// The depth-first walk over scene objects: a parent before its children, children in their
// order, the roots of the loaded scenes in theirs. The visitor returns nothing, or false to
// leave out what lies below the object it was given.

#include <type_traits>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"

namespace engine {

enum class Walk {
  active,  // objects shown in the scene only (a switched-off object hides what lies below it)
  all,
};

namespace detail {
template <typename Visit>
bool visit_one(Visit& visit, Object& o) {
  if constexpr (std::is_same_v<decltype(visit(o)), void>) {
    visit(o);
    return true;
  } else {
    return static_cast<bool>(visit(o));
  }
}
}  // namespace detail

// The objects under `roots` (each root first).
template <typename Visit>
void walk_objects(const std::vector<Object*>& roots, Walk which, Visit&& visit) {
  std::vector<Object*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    if (which == Walk::active && !o->active_in_scene()) continue;
    if (!detail::visit_one(visit, *o)) continue;
    const auto& children = o->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
  }
}

// The objects of every loaded scene (kept objects included).
template <typename Visit>
void walk_objects(Walk which, Visit&& visit) {
  walk_objects(runtime().scenes().roots(), which, visit);
}

}  // namespace engine
