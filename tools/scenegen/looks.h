#pragma once
// The levels' surroundings: four looks a mode (sky, sun, the scenery's colours), each for a run
// of levels, so that the surroundings change as a player goes on. Put on each level object as
// its WorldLook component (core/WorldLook.h).

#include "tools/scenegen/scenegen.h"

namespace scenegen {

enum class LookFamily { transport, parking };

// Clouds far out round a mode's levels (the cloud ring model, in the looks' cloud colour).
ordered_json cloud_ring();

// The WorldLook of level `level` (from 0) of `levels` in a mode of that family.
ordered_json world_look(LookFamily family, int level, int levels);

}  // namespace scenegen
