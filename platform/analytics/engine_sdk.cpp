#include "platform/analytics/analytics.h"
#include "platform/engine/runtime.h"

namespace analytics {

Analytics& sdk() {
  // Never destroyed: a check still under way at exit may call back into it.
  static auto* instance = new Analytics();
  // The data folder is where the preference store lives (a store in memory only has none). It is
  // worked out again only when the store's file changed: the scenario runner asks every frame.
  static std::filesystem::path::string_type seen_store;
  static bool seen = false;
  const std::filesystem::path& store = engine::runtime().prefs().file();
  if (!seen || store.native() != seen_store) {
    seen = true;
    seen_store = store.native();
    std::filesystem::path folder = store.empty() ? std::filesystem::path() : store.parent_path();
    if (instance->folder() != folder) instance->set_folder(folder);
  }
  return *instance;
}

}  // namespace analytics
