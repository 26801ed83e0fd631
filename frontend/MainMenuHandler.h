#pragma once
// The controller of the menu scene "Main": puts the device and the engine into a known state
// when the menu loads, shows the coin total, switches between the menu panels, and turns the
// choice of a level into a stored level index followed, ten seconds later, by the load of the
// mode's scene. It also serves the quit panel, the return from the shop and the click sounds.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Modes.h"
#include "platform/engine/engine.h"

namespace loadspot {

class MainMenuHandler : public engine::Component {
  ENGINE_COMPONENT(MainMenuHandler)
 public:
  // Seconds between the choice of a level and the load of its mode scene.
  static constexpr double LoadDelay = 10.0;

  // Panels among which EnableMenu switches; entry 3 is the one the "CalledByNext" request opens.
  std::vector<engine::ObjectRef> Menus;
  // Always hidden by EnableMenu (the waiting panel shown before a mode scene loads).
  engine::ObjectRef loadingScreen;
  std::vector<engine::Handle<engine::Text>> coinTxt;
  engine::ObjectRef exitpanel;
  engine::ObjectRef mainmenu_panel;
  engine::ObjectRef shop_panel;
  engine::ObjectRef buttonsound;
  engine::ObjectRef buttonsound1;

  void on_create() override;

  void updateCoins();
  void EnableMenu(engine::ObjectRef activeMenu);

  // The level buttons of a mode call its select operation ("SelectLevel", "SelectLevelBike",
  // ...: the mode table's select_op) with the level index: the index is stored under the mode's
  // selected-level key and the mode's load operation ("delay", ...) is scheduled by name.
  void select(const ModeInfo& mode, int32_t index);
  // The load operation: the mode scene replaces the menu.
  void load_mode_scene(const ModeInfo& mode);

  void QuitPannel();
  void QuitGame();
  void mainmenu();
  void buttonaudio();
  void buttonaudio2();

  // Seconds of game time until the earliest pending mode scene load, or a negative number when
  // no level has been chosen (the waiting panel's bar reads it).
  double SecondsUntilLoad() const;

 private:
  void play_click(const engine::ObjectRef& holder, std::string_view field);

  // Due game times of the pending loads, earliest first (one per choice, as the delayed calls).
  std::vector<double> pending_loads_;
};

}  // namespace loadspot
