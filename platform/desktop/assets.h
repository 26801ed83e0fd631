#pragma once
// Where the desktop backend finds shipped files: <data root>/assets first, then the extra
// folders the program was given, then the source tree's assets/ (a build run from the tree; an
// installed program turns this off).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

class Assets {
 public:
  static Assets& instance();

  void set_extra_roots(std::vector<std::filesystem::path> roots) { extra_ = std::move(roots); }
  void set_source_tree(bool on) { source_tree_ = on; }
  // Every folder searched, in order.
  std::vector<std::filesystem::path> roots() const;
  // The file `folder`/`name`, else `name` with one of `extensions` added, or nothing.
  std::optional<std::filesystem::path> find(std::string_view folder, std::string_view name,
                                            const std::vector<std::string>& extensions = {}) const;
  // "a/b, c/d" of the folders searched for `folder`, for messages.
  std::string describe(std::string_view folder) const;

  // Files still on their way: a game whose files arrive in parts while it runs (the browser's
  // packages) says which `folder`/`name` (with any extension) will come. The caches do not
  // remember such a file as missing, and ask for it again after the next arrival.
  using OnItsWay = std::function<bool(std::string_view folder, std::string_view name)>;
  void set_on_its_way(OnItsWay check) { on_its_way_ = std::move(check); }
  bool on_its_way(std::string_view folder, std::string_view name) const {
    return on_its_way_ && on_its_way_(folder, name);
  }
  // More files have arrived; `arrivals()` counts the times.
  void files_arrived() { ++arrivals_; }
  uint64_t arrivals() const { return arrivals_; }

 private:
  OnItsWay on_its_way_;
  uint64_t arrivals_ = 0;
  std::vector<std::filesystem::path> extra_;
  bool source_tree_ = true;
};

// Prefixes the backend's own diagnostics in the engine log.
inline constexpr std::string_view log_prefix = "[desktop] ";

// Logs a warning once per distinct text (missing files are reported once, not every frame).
void warn_once(const std::string& text);
void forget_warnings();

}  // namespace desktop
