#pragma once
// Device services on a desktop: the screen saver is held off while the game asks the screen
// never to sleep, vibration is a rumble of the game controller (when there is one), addresses
// open in the system's browser through SDL_OpenURL (store addresses become their web pages),
// reachability comes from the system's routing table, and quitting ends the window's loop.

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/services.h"

namespace desktop {

class SdlDevice : public engine::DeviceBackend {
 public:
  void set_screen_sleep(bool allowed) override;
  void vibrate() override;
  bool open_address(const std::string& address) override;
  engine::Reachability reachability() override;
  void quit() override { quit_ = true; }

  bool quit_requested() const { return quit_; }
  void reset_quit() { quit_ = false; }
  // How a vibration is felt (the window's game controller); returns whether it was.
  std::function<bool()> rumble;
  // Replaces the opening of addresses (tests); empty: SDL_OpenURL.
  std::function<bool(const std::string&)> opener;
  // Replaces the routing table as the source of reachability (a browser asks the page); empty:
  // the routing table.
  std::function<engine::Reachability()> probe;
  // Told after an address has opened (the player is looking at another program now).
  std::function<void()> on_opened;
  // The file the browser's output is appended to (its standard output and error); empty: this
  // program's own.
  std::filesystem::path program_output;

 private:
  bool quit_ = false;
  engine::Reachability cached_ = engine::Reachability::none;
  uint32_t cached_at_ = 0;
  bool cached_valid_ = false;
};

// The address a desktop browser can open for a store address: market://details?id=X becomes the
// Play store's web page, itms-apps:// becomes https://; other addresses stay as they are.
std::string browser_address(const std::string& address);

// Reachability from a Linux routing table (/proc/net/route and /proc/net/ipv6_route): no default
// route is none, a default route over a mobile broadband interface (wwan*, ww*, usb modem names)
// is mobile, any other default route counts as wifi (not metered).
engine::Reachability reachability_from(const std::filesystem::path& route_v4,
                                       const std::filesystem::path& route_v6);

}  // namespace desktop
