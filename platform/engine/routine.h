#pragma once
// Routines: operations that run across frames as C++20 coroutines and wait game time between
// their steps.
//
//   engine::Routine Blink() {
//     for (;;) {
//       light->set_active(!light->active_self());
//       co_await engine::wait_seconds(0.5);
//     }
//   }
//
// A routine is started by name through its component (start_routine) and runs at once up to its
// first wait. Waits count scaled game time, so they stand still at time scale 0. A routine ends
// when it returns, when it is stopped by name, or when its object is deactivated or destroyed.

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Routine {
 public:
  struct promise_type {
    double wait = 0.0;      // seconds of game time to wait before the next step
    bool next_frame = false;  // wait for the next frame instead
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(handle_type h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  handle_type release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  handle_type handle_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const noexcept {
    h.promise().wait = seconds;
    h.promise().next_frame = false;
  }
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::handle_type h) const noexcept {
    h.promise().wait = 0.0;
    h.promise().next_frame = true;
  }
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(double seconds) { return WaitSeconds{seconds}; }
inline WaitFrame next_frame() { return WaitFrame{}; }

}  // namespace engine
