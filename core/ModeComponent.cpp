/*
 * Looks up the mode's running controllers on each call and keeps no pointer to them.
 */
#include "core/ModeComponent.h"

#include "core/LevelHud.h"
#include "core/LevelSetup.h"

namespace loadspot {

LevelHud* ModeComponent::hud() const { return LevelHud::running(mode()); }

LevelSetup* ModeComponent::setup() const { return LevelSetup::running(mode()); }

}  // namespace loadspot
