#pragma once
// Where the desktop backend finds shipped files: <data root>/assets first, then the extra
// folders the program was given, then the source tree's assets/ (a build run from the tree; an
// installed program turns this off).

#include <filesystem>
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

 private:
  std::vector<std::filesystem::path> extra_;
  bool source_tree_ = true;
};

// Prefixes the backend's own diagnostics in the engine log.
inline constexpr std::string_view log_prefix = "[desktop] ";

// Logs a warning once per distinct text (missing files are reported once, not every frame).
void warn_once(const std::string& text);
void forget_warnings();

}  // namespace desktop
