#include "core/LevelSetup.h"

#include <string>

namespace loadspot {

engine::Object* LevelSetup::entry(const std::vector<engine::ObjectRef>& list, int32_t index,
                                  std::string_view list_name) const {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size())
    if (engine::Object* o = list[static_cast<std::size_t>(index)].get()) return o;
  // Reported once per array and index: a hole in a scene is a scene fault, and the steps that
  // meet it would otherwise repeat the line.
  const std::string key = std::string(list_name) + "[" + std::to_string(index) + "]";
  if (reported_.insert(key).second) warn(key + " is not set in the scene");
  return nullptr;
}

engine::Object* LevelSetup::level_object(int32_t level) const {
  return entry(Levels, level, "Levels");
}

engine::Object* LevelSetup::vehicle(int32_t n) const { return entry(vehicles, n, "vehicles"); }

void LevelSetup::on_create() { running_[mode_slot(mode())] = this; }

ENGINE_REGISTER_COMPONENT(LevelSetup, t) {
  t.field("vehicles", &LevelSetup::vehicles)
      .field("Levels", &LevelSetup::Levels)
      .field("CarController", &LevelSetup::CarController)
      .field("CarCamera", &LevelSetup::CarCamera);
}

}  // namespace loadspot
