#pragma once
// What the HUD controllers need of a mode scene's set-up controller (GameController and its
// siblings): the vehicle list, the level objects, the car driving controls and the chase camera.
// A set-up controller derives from this and registers with t.base<LevelSetup>(); the HUD finds
// the running one through the set-up class's own class-wide `instance`
// (LevelSetup::running_instance("GameController")).

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine.h"

namespace loadspot {

class LevelSetup : public engine::Component {
  ENGINE_COMPONENT(LevelSetup)
 public:
  std::vector<engine::ObjectRef> vehicles;
  std::vector<engine::ObjectRef> Levels;
  engine::ObjectRef CarController;
  engine::ObjectRef CarCamera;

  // Levels[L], or nullptr when the scene has no such entry.
  engine::Object* level_object(int32_t level) const;
  // vehicles[n], or nullptr.
  engine::Object* vehicle(int32_t n) const;

  // The component that the class-wide `instance` of the set-up class `type_name` refers to,
  // or nullptr when none runs (or the class is not a set-up controller).
  static LevelSetup* running_instance(std::string_view type_name);

 protected:
  // Entry `index` of a scene array, or nullptr; a missing entry is logged once per array and
  // index, naming this component's object and the array.
  engine::Object* entry(const std::vector<engine::ObjectRef>& list, int32_t index,
                        std::string_view list_name) const;

 private:
  mutable std::set<std::string> reported_;
};

}  // namespace loadspot
