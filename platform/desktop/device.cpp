#include "platform/desktop/device.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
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

namespace {
// Standard output and error go to `file` (appended) while it lives: what is started meanwhile
// keeps writing there for its whole life.
class OutputToFile {
 public:
  explicit OutputToFile(const std::filesystem::path& file) {
    if (file.empty()) return;
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    saved_out_ = dup(STDOUT_FILENO);
    saved_err_ = dup(STDERR_FILENO);
    if (saved_out_ >= 0 && saved_err_ >= 0) {
      dup2(fd, STDOUT_FILENO);
      dup2(fd, STDERR_FILENO);
    }
    ::close(fd);
  }
  ~OutputToFile() {
    std::fflush(stdout);
    std::fflush(stderr);
    put_back(saved_out_, STDOUT_FILENO);
    put_back(saved_err_, STDERR_FILENO);
  }
  OutputToFile(const OutputToFile&) = delete;
  OutputToFile& operator=(const OutputToFile&) = delete;

 private:
  static void put_back(int saved, int fd) {
    if (saved < 0) return;
    dup2(saved, fd);
    ::close(saved);
  }
  int saved_out_ = -1, saved_err_ = -1;
};
}  // namespace

bool SdlDevice::open_address(const std::string& address) {
  std::string target = browser_address(address);
  bool done = false;
  if (opener) {
    done = opener(target);
  } else {
    // SDL starts the desktop's opener (xdg-open) with the address as one argument, no shell.
    // The opener and the browser inherit our output: a browser run as root, say, explains at
    // length that it will not start, which belongs in the log file, not on the terminal.
    int status = 0;
    {
      OutputToFile quiet(program_output);
      status = SDL_OpenURL(target.c_str());
    }
    if (status != 0) {
      engine::log().warning(std::string(log_prefix) + "could not open \"" + target + "\": " +
                            SDL_GetError());
    } else {
      done = true;
    }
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
