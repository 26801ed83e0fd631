#pragma once
// Hooks through which tools (the scenario runner) reach packages the engine does not know.
// A package fills in its hook when the program starts.

#include <functional>
#include <string>

namespace engine {

class Object;

struct ScriptHooks {
  // Holds driving input on a vehicle as a player would give it; returns "" or what is wrong.
  std::function<std::string(Object& vehicle, float throttle, float steer, float brake)> drive;
};

ScriptHooks& script_hooks();

}  // namespace engine
