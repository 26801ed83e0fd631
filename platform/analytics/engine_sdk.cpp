#include "platform/analytics/analytics.h"
#include "platform/engine/runtime.h"

namespace analytics {

Analytics& sdk() {
  // Never destroyed: a check still under way at exit may call back into it.
  static auto* instance = new Analytics();
  // The data folder is where the preference store lives (a store in memory only has none).
  std::filesystem::path store = engine::runtime().prefs().file();
  std::filesystem::path folder = store.empty() ? std::filesystem::path() : store.parent_path();
  if (instance->folder() != folder) instance->set_folder(folder);
  return *instance;
}

}  // namespace analytics
