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
#include <cstring>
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
    if constexpr (fits_inline<Fn>) {
      ::new (static_cast<void*>(bytes_)) Fn(std::forward<F>(f));
      call_ = &call_inline<Fn>;
    } else {
      // The deleter is a plain function, so that every holder shares one control block type.
      void (*destroy)(void*) = [](void* p) { delete static_cast<Fn*>(p); };
      held_ = std::shared_ptr<void>(static_cast<void*>(new Fn(std::forward<F>(f))), destroy);
      call_ = [](const BoundFunction& self, A... a) -> R {
        return (*static_cast<const Fn*>(self.held_.get()))(std::forward<A>(a)...);
      };
    }
  }

  // Binds `f` in place: what a registration table says for each of its entries, so it is kept
  // to a call with the bytes of `f` where they fit.
  template <typename F>
  void bind(F&& f) {
    using Fn = std::remove_cvref_t<F>;
    if constexpr (fits_inline<Fn>) {
      const Fn made(std::forward<F>(f));
      assign(&call_inline<Fn>, &made, sizeof(Fn));
    } else {
      *this = BoundFunction(std::forward<F>(f));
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
  using Call = R (*)(const BoundFunction&, A...);

  template <typename Fn>
  static constexpr bool fits_inline = std::is_trivially_copyable_v<Fn> &&
                                      sizeof(Fn) <= inline_bytes &&
                                      alignof(Fn) <= alignof(std::max_align_t);

  template <typename Fn>
  static R call_inline(const BoundFunction& self, A... a) {
    return (*std::launder(reinterpret_cast<const Fn*>(self.bytes_)))(std::forward<A>(a)...);
  }

  // One copy per signature, not per bound function.
  [[gnu::noinline]] void assign(Call call, const void* bytes, std::size_t size) {
    held_.reset();
    call_ = call;
    std::memcpy(bytes_, bytes, size);
  }

  Call call_ = nullptr;
  alignas(std::max_align_t) unsigned char bytes_[inline_bytes] = {};
  std::shared_ptr<void> held_;
};

}  // namespace engine
