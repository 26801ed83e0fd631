#pragma once
// What the HUD controllers need of a mode scene's set-up controller (GameController and its
// siblings): the vehicle list, the level objects, the car driving controls and the chase camera.
// A set-up controller derives from this, says its mode, and registers with t.base<LevelSetup>();
// the others find the running one with LevelSetup::running(mode).

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/ModeComponent.h"
#include "platform/engine/engine.h"

namespace loadspot {

class LevelSetup : public ModeComponent {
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

  // Makes this the running set-up controller of its mode.
  void on_create() override;

  // What the HUD needs of a level's own rules, where the mode has them per level (a transport
  // mode's plan, transport/TransportPlan.h): the handling preset the level starts with and
  // whether the police siren sounds. nullopt for a mode without per-level rules, or a level
  // outside its plan.
  struct LevelRules {
    HandlingPreset handling = HandlingPreset::kept;
    bool police = false;
  };
  virtual std::optional<LevelRules> level_rules(int32_t /*level*/) const { return std::nullopt; }

  // Where the player is to drive now (the current vehicle's loading spot, the level's bay) and
  // the vehicle driven there, or nullptr while there is none.
  virtual engine::Object* goal() const { return nullptr; }
  virtual engine::Object* driven() const { return nullptr; }

  // The set-up controller of `mode` while its scene runs, else nullptr.
  static LevelSetup* running(const ModeInfo& mode) { return running_[mode_slot(mode)].get(); }

 protected:
  explicit LevelSetup(const ModeInfo* mode = nullptr) : ModeComponent(mode) {}

  // Entry `index` of a scene array, or nullptr; a missing entry is logged once per array and
  // index, naming this component's object and the array.
  engine::Object* entry(const std::vector<engine::ObjectRef>& list, int32_t index,
                        std::string_view list_name) const;

 private:
  mutable std::set<std::string> reported_;
  static inline std::array<engine::Handle<LevelSetup>, modes.size()> running_{};
};

}  // namespace loadspot
