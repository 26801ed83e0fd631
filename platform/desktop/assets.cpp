/*
 * Turns a folder and a file name into a path by trying an ordered list of root folders, and logs
 * each distinct warning text once. The list is rebuilt on every lookup, so a changed data root or
 * setting counts from the next call.
 */
#include "platform/desktop/assets.h"

#include <set>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace desktop {

Assets& Assets::instance() {
  static Assets a;
  return a;
}

std::vector<std::filesystem::path> Assets::roots() const {
  std::vector<std::filesystem::path> out;
  auto add = [&](const std::filesystem::path& p) {
    if (p.empty()) return;
    // A repeated folder keeps its first, higher-priority place.
    for (const auto& q : out)
      if (q == p) return;
    out.push_back(p);
  };
  const auto& data_root = engine::runtime().scenes().data_root();
  if (!data_root.empty()) add(data_root / "assets");
  for (const auto& r : extra_) add(r);
#ifdef LOADSPOT_SOURCE_DIR
  if (source_tree_) add(std::filesystem::path(LOADSPOT_SOURCE_DIR) / "assets");
#endif
  return out;
}

std::optional<std::filesystem::path> Assets::find(std::string_view folder, std::string_view name,
                                                  const std::vector<std::string>& extensions) const {
  // Any ".." is refused, even inside a name such as "a..b".
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/')
    return std::nullopt;
  // The name as given, then with each extension ("rounded.9" is rounded.9.png).
  std::vector<std::string> names{std::string(name)};
  for (const auto& e : extensions)
    if (!std::string_view(name).ends_with(e)) names.push_back(std::string(name) + e);
  std::error_code ec;
  for (const auto& root : roots()) {
    // All spellings are tried in one root before the next, so "click.wav" in the first root wins
    // over a plain "click" in the second.
    for (const auto& n : names) {
      std::filesystem::path p = root / folder / n;
      // With the error code, a folder that cannot be read counts as not found instead of throwing.
      if (std::filesystem::is_regular_file(p, ec)) return p;
    }
  }
  return std::nullopt;
}

std::string Assets::describe(std::string_view folder) const {
  std::string out;
  for (const auto& r : roots()) out += (out.empty() ? "" : ", ") + (r / folder).string();
  return out;
}

namespace {
std::set<std::string>& warned() {
  static std::set<std::string> s;
  return s;
}
}  // namespace

void warn_once(const std::string& text) {
  if (warned().insert(text).second) engine::log().warning(std::string(log_prefix) + text);
}

void forget_warnings() { warned().clear(); }

}  // namespace desktop
