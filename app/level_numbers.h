#pragma once
// Level numbers as the program's user counts them: the first level of a mode is level 1, as the
// level lists show it, and is the scene's index 0. The command line (--level N) and what the
// program prints count so; the scenes, the preference store, the game's log lines and scenario
// files keep the scene's own indices.

#include <optional>
#include <string>

#include "core/Modes.h"

namespace app {

// The scene's index of level `number` of `mode`, or nothing when the mode has no such level.
inline std::optional<int> level_index(const loadspot::ModeInfo& mode, long number) {
  if (number < 1 || number > mode.levels) return std::nullopt;
  return static_cast<int>(number - 1);
}

// The number the player knows the level of scene index `index` by.
inline int level_number(int index) { return index + 1; }

// What the levels are, for a message: of one mode, or of all four when `mode` is null.
inline std::string levels_text(const loadspot::ModeInfo* mode) {
  std::string text = "levels count from 1, as the level lists show them: ";
  if (mode) return text + mode->scene + " has levels 1 to " + std::to_string(mode->levels);
  bool first = true;
  for (const loadspot::ModeInfo& m : loadspot::modes) {
    text += std::string(first ? "" : ", ") + m.scene + " 1 to " + std::to_string(m.levels);
    first = false;
  }
  return text;
}

}  // namespace app
