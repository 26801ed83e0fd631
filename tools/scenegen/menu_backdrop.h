#pragma once
// Behind the main menu: the player's car turning on a stand under an evening sky, seen by the
// menu's camera through the menu's tinted background.

#include "tools/scenegen/scenegen.h"

namespace scenegen {

// The stand, the car on it (a look only: no physics, no engine) and the light.
ordered_json menu_backdrop();

}  // namespace scenegen
