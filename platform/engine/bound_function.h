#pragma once
// A callable for the reflection tables: a plain function and the few bytes it is bound to.
//
// Every field, operation and routine of every component type holds a handful of these, so what
// each one costs in code matters (the browser build's download is mostly code). A std::function
// made from a lambda brings half a dozen functions of its own (copy, destroy, target, ...) for
// every lambda; a BoundFunction brings one: the function that calls it. Lambdas that capture only
// trivially copyable things (member pointers, addresses) up to `inline_bytes` live inside the
// object; others are kept on the heap behind one shared, type-erased holder.

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <typename Signature>
class BoundFunction;

template <typename R, typename... A>
class BoundFunction<R(A...)> {
 public:
  // Room for two member function pointers (a getter and a setter) on a 64-bit machine.
  static constexpr std::size_t inline_bytes = 4 * sizeof(void*);

  BoundFunction() = default;
  BoundFunction(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): as std::function

  template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, BoundFunction> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, const std::remove_cvref_t<F>&, A...>)
  BoundFunction(F&& f) {  // NOLINT(google-explicit-constructor): as std::function
    using Fn = std::remove_cvref_t<F>;
    if constexpr (std::is_trivially_copyable_v<Fn> && sizeof(Fn) <= inline_bytes &&
                  alignof(Fn) <= alignof(std::max_align_t)) {
      ::new (static_cast<void*>(bytes_)) Fn(std::forward<F>(f));
      call_ = [](const BoundFunction& self, A... a) -> R {
        return (*std::launder(reinterpret_cast<const Fn*>(self.bytes_)))(std::forward<A>(a)...);
      };
    } else {
      // The deleter is a plain function, so that every holder shares one control block type.
      void (*destroy)(void*) = [](void* p) { delete static_cast<Fn*>(p); };
      held_ = std::shared_ptr<void>(static_cast<void*>(new Fn(std::forward<F>(f))), destroy);
      call_ = [](const BoundFunction& self, A... a) -> R {
        return (*static_cast<const Fn*>(self.held_.get()))(std::forward<A>(a)...);
      };
    }
  }

  BoundFunction& operator=(std::nullptr_t) {
    *this = BoundFunction();
    return *this;
  }

  explicit operator bool() const { return call_ != nullptr; }

  R operator()(A... a) const {
    if (!call_) throw std::bad_function_call();
    return call_(*this, std::forward<A>(a)...);
  }

 private:
  R (*call_)(const BoundFunction&, A...) = nullptr;
  alignas(std::max_align_t) unsigned char bytes_[inline_bytes] = {};
  std::shared_ptr<void> held_;
};

}  // namespace engine
