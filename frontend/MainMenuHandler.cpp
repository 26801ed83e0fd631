#include "frontend/MainMenuHandler.h"

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"

namespace loadspot {

void MainMenuHandler::on_create() {
  updateCoins();
  engine::Runtime& rt = engine::runtime();
  rt.device().set_sleep_timeout(engine::Device::sleep_never);
  rt.time().time_scale = 1.0f;
  rt.audio().set_master_volume(1.0f);
  rt.audio().set_paused(false);
  rt.time().target_frame_rate = 60;

  // A one-shot request to come back to the fourth panel; any other value stays as it is.
  if (rt.prefs().get_int(PrefKeys::CalledByNext, 0) == 1) {
    // Cleared before the panel opens, and also when Menus is too short, so the next menu load does
    // not repeat the request.
    rt.prefs().set_int(PrefKeys::CalledByNext, 0);
    if (Menus.size() > 3) {
      EnableMenu(Menus[3]);
    } else {
      warn("\"CalledByNext\" asks for Menus[3], but Menus has " + std::to_string(Menus.size()) +
           " entries; no panel opened");
    }
  }
}

// Reads the stored total afresh on each call, so call it again after the total changes; a missing
// total shows as 0.
void MainMenuHandler::updateCoins() {
  engine::Preferences& prefs = engine::runtime().prefs();
  for (const auto& text : coinTxt) {
    if (!text) continue;
    text->text = std::to_string(prefs.get_int(PrefKeys::TotalCoins, 0));
  }
}

void MainMenuHandler::EnableMenu(engine::ObjectRef activeMenu) {
  engine::Object* panel = activeMenu.get();
  if (!panel) {
    warn("EnableMenu without a panel");
    return;
  }
  // A panel that is open closes; the others are left as they are.
  if (panel->active_self()) {
    panel->set_active(false);
    return;
  }
  for (const auto& menu : Menus)
    if (engine::Object* m = menu.get()) m->set_active(false);
  if (engine::Object* loading = loadingScreen.get()) loading->set_active(false);
  // Activated last: the panel may itself be in Menus, and the loop above would hide it again.
  panel->set_active(true);
}

// With mode.levels at 10, indices 0 to 9 pass; 10 or -1 is refused before anything is stored or
// scheduled.
void MainMenuHandler::select(const ModeInfo& mode, int32_t index) {
  // A button bound to a level the mode does not have would start a level that does not exist.
  if (index < 0 || index >= mode.levels) {
    warn("level " + std::to_string(index) + " of " + mode.scene +
         " does not exist (levels 0 to " + std::to_string(mode.levels - 1) + "); choice ignored");
    return;
  }
  engine::runtime().prefs().set_int(mode.selected_level_key, index);
  // Every choice schedules its own load; the first one due replaces the menu and so drops the
  // others, which by then have overwritten the stored index.
  invoke(mode.load_op, LoadDelay);
  // The delay is the same for each choice, so appending keeps the due order: choices at game times
  // 3 and 5 give 13 and 15.
  pending_loads_.push_back(engine::runtime().time().game_time + LoadDelay);
}

void MainMenuHandler::load_mode_scene(const ModeInfo& mode) {
  if (!pending_loads_.empty()) pending_loads_.erase(pending_loads_.begin());
  engine::runtime().scenes().load(mode.scene);
}

// -1 means that nothing is pending, while an overdue load gives 0: due at 13, the result is 2.5 at
// 10.5 and 0 at 13.2.
double MainMenuHandler::SecondsUntilLoad() const {
  if (pending_loads_.empty()) return -1.0;
  return std::max(0.0, pending_loads_.front() - engine::runtime().time().game_time);
}

void MainMenuHandler::QuitPannel() {
  if (engine::Object* panel = exitpanel.get()) {
    panel->set_active(true);
  } else {
    warn("QuitPannel: exitpanel is not set");
  }
}

void MainMenuHandler::QuitGame() { engine::runtime().device().quit(); }

void MainMenuHandler::mainmenu() {
  if (engine::Object* panel = mainmenu_panel.get()) panel->set_active(true);
  if (engine::Object* panel = shop_panel.get()) panel->set_active(false);
}

void MainMenuHandler::buttonaudio() { play_click(buttonsound, "buttonsound"); }

void MainMenuHandler::buttonaudio2() { play_click(buttonsound1, "buttonsound1"); }

void MainMenuHandler::play_click(const engine::ObjectRef& holder, std::string_view field) {
  engine::Object* o = holder.get();
  engine::AudioSource* source = o ? o->get_component<engine::AudioSource>() : nullptr;
  if (!source) {
    warn(std::string(field) + " has no audio source to play");
    return;
  }
  source->play();  // from the start, also when it is still playing
}

ENGINE_REGISTER_COMPONENT(MainMenuHandler, t) {
  t.field("Menus", &MainMenuHandler::Menus)
      .field("loadingScreen", &MainMenuHandler::loadingScreen)
      .field("coinTxt", &MainMenuHandler::coinTxt)
      .field("exitpanel", &MainMenuHandler::exitpanel)
      .field("mainmenu_panel", &MainMenuHandler::mainmenu_panel)
      .field("shop_panel", &MainMenuHandler::shop_panel)
      .field("buttonsound", &MainMenuHandler::buttonsound)
      .field("buttonsound1", &MainMenuHandler::buttonsound1)
      .op("updateCoins", &MainMenuHandler::updateCoins)
      .op("EnableMenu", &MainMenuHandler::EnableMenu)
      .op("QuitPannel", &MainMenuHandler::QuitPannel)
      .op("QuitGame", &MainMenuHandler::QuitGame)
      .op("mainmenu", &MainMenuHandler::mainmenu)
      .op("buttonaudio", &MainMenuHandler::buttonaudio)
      .op("buttonaudio2", &MainMenuHandler::buttonaudio2);
  for (const ModeInfo& m : modes) {
    // The lambdas refer to the entries of modes rather than to copies, so the table must outlive
    // the registration.
    t.op_fn<int32_t>(m.select_op, [&m](MainMenuHandler& h, int32_t index) { h.select(m, index); });
    t.op_fn(m.load_op, [&m](MainMenuHandler& h) { h.load_mode_scene(m); });
  }
}

}  // namespace loadspot
