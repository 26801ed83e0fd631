#pragma once
// The four play modes of the game in one table: what the menu, the level lists, the mode scenes'
// controllers, the scene generator, the program and the benchmarks need to know of a mode.
// Adding a mode means a row here, its scene and its own rules; everything that loops over the
// modes reads this table. Plain constexpr data: tools include it without the engine.
//
// The texts are what stored progress files, scenes and log readers rely on; they never change.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/PrefKeys.h"

namespace loadspot {

struct ModeInfo {
  int32_t number;                  // stored under "Mode_Select" by the mode screen
  const char* scene;               // the mode scene, which holds all of its levels
  int32_t levels;                  // level indices 0 to levels - 1
  const char* selected_level_key;  // the level chosen in the menu (or raised by "next level")
  const char* unlocked_key;        // the mode's unlocked-level progress
  // The level lists lower a progress counter at or above this to cap - 1.
  int32_t unlock_cap;
  bool parking;     // a parking mode (bay, stars, crash detector) rather than a transport mode
  bool rider_falls;  // a fall of the rider fails the level (the bike modes)

  // Class names the mode scene binds to.
  const char* hud_type;           // the HUD controller
  const char* level_index_field;  // the HUD's level index field
  const char* setup_type;         // the set-up controller
  const char* countdown_type;     // the countdown on the HUD

  // The menu's operations for the mode: the level buttons call select_op(index), and the mode
  // scene loads through the delayed call load_op.
  const char* select_op;
  const char* load_op;

  // Log lines of the level flow.
  const char* level_read_log;   // when the HUD reads the level index: text + index
  const char* next_level_log;   // when "next level" stores the new index: text + index
};

inline constexpr std::array<ModeInfo, 4> modes{{
    {1, "CarTransfer", 20, PrefKeys::SelectedLevelIndex, PrefKeys::UnlockedLevels, 60, false,
     false, "UiManager", "LevelIndex", "GameController", "TimeController", "SelectLevel", "delay",
     "Level No=", "Slected Level"},
    {2, "BikeTransport", 20, PrefKeys::SelectedLevelIndexBike, PrefKeys::UnlockedLevelsBike, 40,
     false, true, "UiManager_Bike", "LevelIndexBike", "GameController_Bike",
     "TimeController_Bike", "SelectLevelBike", "delaybike", "Level No=", "Slected Level"},
    {3, "Parking", 50, PrefKeys::SelectedLevelIndexParking, PrefKeys::UnlockedLevelsParking, 50,
     true, false, "UiManager_CarParking", "LevelIndexParking", "GameController_CarParking",
     "TimeController_Parking", "SelectLevelParking", "delayparking", "Level No Parking=",
     "Selected Level Parking"},
    {4, "BikeParking", 50, PrefKeys::SelectedLevelIndexBikeParking,
     PrefKeys::UnlockedLevelsBikeParking, 50, true, true, "UiManager_BikeParking",
     "LevelIndexBikeParking", "GameController_BikeParking", "TimeController_BikeParking",
     "SelectLevelBikeParking", "delaybikeparking", "Level No Parking=", "Selected Level Parking"},
}};

// Rows by name, so code reads as the game speaks.
inline constexpr const ModeInfo& CarTransport = modes[0];
inline constexpr const ModeInfo& BikeTransport = modes[1];
inline constexpr const ModeInfo& CarParking = modes[2];
inline constexpr const ModeInfo& BikeParking = modes[3];

// The row of a mode number, or nullptr.
constexpr const ModeInfo* mode_by_number(int32_t number) {
  for (const ModeInfo& m : modes)
    if (m.number == number) return &m;
  return nullptr;
}

// The row of a mode scene, or nullptr.
constexpr const ModeInfo* mode_by_scene(std::string_view scene) {
  for (const ModeInfo& m : modes)
    if (scene == m.scene) return &m;
  return nullptr;
}

// The position of a row in the table (0 to modes.size() - 1).
constexpr std::size_t mode_slot(const ModeInfo& m) {
  return static_cast<std::size_t>(&m - modes.data());
}

}  // namespace loadspot
