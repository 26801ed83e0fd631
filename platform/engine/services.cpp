/*
 * Keeps a record of what the game asks of the device and passes each request to a backend when one
 * is set, so requests can be read back with no backend at all. An address must pass a scheme and
 * character check before it is recorded or forwarded. The shared input and script hooks are built
 * on their first use.
 */
#include "platform/engine/services.h"

#include "platform/engine/log.h"

namespace engine {

void Device::set_sleep_timeout(int seconds) {
  sleep_timeout_ = seconds;
  // The backend learns only whether sleep is allowed: 30 gives true, sleep_never gives false.
  if (backend_) backend_->set_screen_sleep(seconds != sleep_never);
}

void Device::vibrate() {
  ++vibrations_;
  if (backend_) backend_->vibrate();
}

Reachability Device::reachability() const {
  if (reachability_forced_ || !backend_) return forced_reachability_;
  return backend_->reachability();
}

bool Device::address_allowed(std::string_view address) {
  for (std::string_view scheme : {"https://", "http://", "market://", "itms-apps://"}) {
    if (address.size() > scheme.size() && address.substr(0, scheme.size()) == scheme) {
      // No control characters or blanks: an address is one word.
      for (char ch : address)
        if (static_cast<unsigned char>(ch) <= 0x20 || ch == 0x7f) return false;
      return true;
    }
  }
  return false;
}

bool Device::open_address(std::string_view address) {
  if (!address_allowed(address)) {
    log().warning(std::string(Log::engine_prefix) + "refused to open \"" + std::string(address) +
                  "\": only http, https and store addresses are opened");
    return false;
  }
  last_opened_ = std::string(address);
  return backend_ ? backend_->open_address(last_opened_) : true;
}

void Device::quit() {
  quit_ = true;
  if (backend_) backend_->quit();
}

void Device::reset() {
  // The backend stays attached and is not called.
  sleep_timeout_ = 0;
  vibrations_ = 0;
  forced_reachability_ = Reachability::wifi;
  reachability_forced_ = false;
  last_opened_.clear();
  quit_ = false;
}

int Random::range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  // This distribution includes both ends, hence the minus one: range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(min, max_exclusive - 1);
  return d(engine_);
}

float Random::range(float min, float max) {
  if (max <= min) return min;
  std::uniform_real_distribution<float> d(min, max);
  return d(engine_);
}

}  // namespace engine

#include "platform/engine/input.h"

namespace engine {
Input& input() {
  static Input instance;
  return instance;
}
}  // namespace engine

#include "platform/engine/scripting.h"

namespace engine {
ScriptHooks& script_hooks() {
  static ScriptHooks hooks;
  return hooks;
}
}  // namespace engine
