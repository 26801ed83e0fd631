#pragma once
// The menu's garage panel (scenes/Main.json, "/Canvas/GaragePanel"): the paint put on, the
// garage's items in a grid (core/GarageCatalogue.h), what the last press did, the colour picker
// of the custom colour and the way back.

#include <string>

#include "tools/scenegen/objects.h"

namespace scenegen::garage {

inline const std::string kPanel = "/Canvas/GaragePanel";

// `menu`: the menu handler ("/MenuManager:MainMenuHandler"), whose clicks the buttons play.
J panel(const std::string& menu);

}  // namespace scenegen::garage
