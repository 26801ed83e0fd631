#pragma once
// Handle<T>: a weak reference to an object or a component. It reads as empty (nullptr) once its
// target is destroyed; scene loads can never leave one dangling.

#include <type_traits>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : id_(target ? target->id() : Id{}) {}  // NOLINT: implicit on purpose

  // (A class may hold a handle to itself, so T is only known complete here.)
  T* get() const {
    static_assert(std::is_same_v<T, Object> || std::is_base_of_v<Component, T>,
                  "Handle<T> refers to objects or components");
    if constexpr (std::is_same_v<T, Object>) {
      return object_table().get(id_);
    } else {
      // The slot's generation guarantees it still holds the component this handle was made from.
      return static_cast<T*>(component_table().get(id_));
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  Id id() const { return id_; }
  void reset() { id_ = {}; }
  bool operator==(const Handle& other) const { return id_ == other.id_; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  Id id_;
};

using ObjectRef = Handle<Object>;

}  // namespace engine
