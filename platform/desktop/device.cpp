/*
 * Turns the game's device requests into SDL calls, caller-supplied hooks and reads of the Linux
 * routing tables. An address is first rewritten by browser_address(), then goes to the opener hook
 * or SDL, and on_opened runs only after success. Reachability comes from the probe hook or the
 * route tables and is cached for later calls. The hooks are optional, so each is tested before it
 * is called.
 */
#include "platform/desktop/device.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <sstream>

#include "platform/desktop/assets.h"
#include "platform/engine/log.h"

namespace desktop {

void SdlDevice::set_screen_sleep(bool allowed) {
  if (allowed) {
    SDL_EnableScreenSaver();
  } else {
    SDL_DisableScreenSaver();
  }
}

void SdlDevice::vibrate() {
  if (rumble) rumble();
}

std::string browser_address(const std::string& address) {
  const std::string market = "market://details?";
  // The longer prefix is tested first because the shorter one matches it too. details?id=X keeps
  // its id=X, while other market addresses open the store's front page.
  if (address.rfind(market, 0) == 0)
    return "https://play.google.com/store/apps/details?" + address.substr(market.size());
  if (address.rfind("market://", 0) == 0) return "https://play.google.com/store";
  const std::string apple = "itms-apps://";
  if (address.rfind(apple, 0) == 0) return "https://" + address.substr(apple.size());
  return address;
}

bool SdlDevice::open_address(const std::string& address) {
  std::string target = browser_address(address);
  bool done = false;
  if (opener) {
    done = opener(target);
  } else if (SDL_OpenURL(target.c_str()) != 0) {
    // SDL starts the desktop's opener (xdg-open) with the address as one argument, no shell.
    engine::log().warning(std::string(log_prefix) + "could not open \"" + target + "\": " +
                          SDL_GetError());
  } else {
    done = true;
  }
  if (done && on_opened) on_opened();
  return done;
}

namespace {
bool mobile_interface(const std::string& name) {
  return name.rfind("ww", 0) == 0 || name.rfind("rmnet", 0) == 0 || name.rfind("ppp", 0) == 0 ||
         name.rfind("wwan", 0) == 0;
}
}  // namespace

engine::Reachability reachability_from(const std::filesystem::path& route_v4,
                                       const std::filesystem::path& route_v6) {
  // One default route over a non-mobile interface clears mobile_only: wwan0 with eth0 gives wifi,
  // wwan0 alone gives mobile. A table that can't be opened yields no rows and adds nothing.
  bool any = false, mobile_only = true;
  auto consider = [&](const std::string& iface) {
    if (iface == "lo") return;
    any = true;
    if (!mobile_interface(iface)) mobile_only = false;
  };
  {
    std::ifstream in(route_v4);
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
      std::istringstream row(line);
      std::string iface, destination, gateway, flags;
      if (!(row >> iface >> destination >> gateway >> flags)) continue;
      // The flags are hexadecimal text and bit 0 means up, so 0003 passes.
      unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
      if (destination == "00000000" && (f & 1u)) consider(iface);  // default route, up
    }
  }
  {
    // Unlike the IPv4 table, this one has no header line to skip.
    std::ifstream in(route_v6);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream row(line);
      std::string dest, dest_len, src, src_len, next_hop, metric, refs, use, flags, iface;
      if (!(row >> dest >> dest_len >> src >> src_len >> next_hop >> metric >> refs >> use >>
            flags >> iface))
        continue;
      unsigned long f = std::strtoul(flags.c_str(), nullptr, 16);
      if (dest == std::string(32, '0') && dest_len == "00" && (f & 1u) && iface != "lo")
        consider(iface);
    }
  }
  if (!any) return engine::Reachability::none;
  return mobile_only ? engine::Reachability::mobile : engine::Reachability::wifi;
}

engine::Reachability SdlDevice::reachability() {
  // Asked by components in their frame steps: look at the system at most once a second.
  uint32_t now = SDL_GetTicks();
  // cached_valid_ forces the first look even while the tick count is below 1000. The unsigned
  // subtraction stays right when the 32-bit counter wraps.
  if (!cached_valid_ || now - cached_at_ > 1000) {
    cached_ = probe ? probe() : reachability_from("/proc/net/route", "/proc/net/ipv6_route");
    cached_at_ = now;
    cached_valid_ = true;
  }
  return cached_;
}

}  // namespace desktop
