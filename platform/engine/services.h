#pragma once
// Device services behind interfaces: screen sleep, vibration, network reachability, opening an
// address, quitting, random integers. The engine keeps what the game asked for (tests and
// scenarios read it back); a backend makes it happen on a real device.

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace engine {

enum class Reachability { none, mobile, wifi };

// What a platform does for real. The headless backend does nothing.
class DeviceBackend {
 public:
  virtual ~DeviceBackend() = default;
  virtual void set_screen_sleep(bool allowed) { (void)allowed; }
  virtual void vibrate() {}
  virtual bool open_address(const std::string& address) {
    (void)address;
    return true;
  }
  virtual Reachability reachability() { return Reachability::wifi; }
  virtual void quit() {}
};

class Device {
 public:
  static constexpr int sleep_never = -1;

  void set_backend(DeviceBackend* backend) { backend_ = backend; }

  // Seconds of inactivity before the screen sleeps, or sleep_never.
  void set_sleep_timeout(int seconds);
  int sleep_timeout() const { return sleep_timeout_; }

  void vibrate();
  int vibrations() const { return vibrations_; }

  Reachability reachability() const;
  // Overrides what the platform reports (tests, scenarios); reset_reachability() goes back to it.
  void set_reachability(Reachability r) {
    forced_reachability_ = r;
    reachability_forced_ = true;
  }
  void reset_reachability() { reachability_forced_ = false; }

  // Opens an http, https or app store address in the browser or store. Anything else is refused
  // and logged; nothing goes through a shell.
  bool open_address(std::string_view address);
  const std::string& last_opened() const { return last_opened_; }
  static bool address_allowed(std::string_view address);

  void quit();
  bool quit_requested() const { return quit_; }

  void reset();

 private:
  DeviceBackend* backend_ = nullptr;
  int sleep_timeout_ = 0;  // the platform's own default
  int vibrations_ = 0;
  Reachability forced_reachability_ = Reachability::wifi;
  bool reachability_forced_ = false;
  std::string last_opened_;
  bool quit_ = false;
};

// Uniform random integers.
class Random {
 public:
  explicit Random(uint32_t seed = 20261223u) : engine_(seed) {}
  void seed(uint32_t s) { engine_.seed(s); }
  // In [min, max_exclusive); min when the range is empty.
  int range(int min, int max_exclusive);
  // In [min, max].
  float range(float min, float max);

 private:
  std::mt19937 engine_;
};

}  // namespace engine
