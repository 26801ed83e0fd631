#pragma once
// Every per-mode class name, registered in one place: one loop over the mode table
// (core/Modes.h) registers each row's countdown, and, by the row's kind, its parking HUD, set-up,
// bay and crash detector or its loading point detector, as variants of the one class that
// serves every mode of that kind (engine::register_variant). Each name gets the mode of its row
// and its own class-wide fields (`instance`, `isTimeOver`), and the row's names for the fields
// and operations the scenes bind to.
//
// The HUD and set-up controllers of the transport modes (UiManager, UiManager_Bike,
// GameController, GameController_Bike) are classes of their own, with fields of their own; they
// register under their class names, which are the names their rows give.
//
// The registration runs when the program starts (a static object in ModeTypes.cpp), so a
// program that links this library finds every name of the table.

#include "core/ModeComponent.h"

namespace loadspot {

struct ModeTypes {
  ModeTypes();

 private:
  static void set_mode(ModeComponent& c, const ModeInfo& m) { c.mode_ = &m; }
};

}  // namespace loadspot
