#include "frontend/MainMenuHandler.h"

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"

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
    rt.prefs().set_int(PrefKeys::CalledByNext, 0);
    if (Menus.size() > 3) {
      EnableMenu(Menus[3]);
    } else {
      warn("\"CalledByNext\" asks for Menus[3], but Menus has " + std::to_string(Menus.size()) +
           " entries; no panel opened");
    }
  }
}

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
  panel->set_active(true);
}

void MainMenuHandler::SelectLevel(int32_t LevelIndex) {
  select(PrefKeys::SelectedLevelIndex, "delay", CarTransport.scene,
         CarTransport.levels, LevelIndex);
}

void MainMenuHandler::SelectLevelBike(int32_t LevelIndexBike) {
  select(PrefKeys::SelectedLevelIndexBike, "delaybike", BikeTransport.scene,
         BikeTransport.levels, LevelIndexBike);
}

void MainMenuHandler::SelectLevelParking(int32_t LevelIndexParking) {
  select(PrefKeys::SelectedLevelIndexParking, "delayparking", CarParking.scene,
         CarParking.levels, LevelIndexParking);
}

void MainMenuHandler::SelectLevelBikeParking(int32_t LevelIndexBikeParking) {
  select(PrefKeys::SelectedLevelIndexBikeParking, "delaybikeparking", BikeParking.scene,
         BikeParking.levels, LevelIndexBikeParking);
}

void MainMenuHandler::select(std::string_view key, std::string_view delayed, std::string_view scene,
                             int32_t levels, int32_t index) {
  // A button bound to a level the mode does not have would start a level that does not exist.
  if (index < 0 || index >= levels) {
    warn("level " + std::to_string(index) + " of " + std::string(scene) +
         " does not exist (levels 0 to " + std::to_string(levels - 1) + "); choice ignored");
    return;
  }
  engine::runtime().prefs().set_int(key, index);
  // Every choice schedules its own load; the first one due replaces the menu and so drops the
  // others, which by then have overwritten the stored index.
  invoke(delayed, LoadDelay);
  pending_loads_.push_back(engine::runtime().time().game_time + LoadDelay);
}

void MainMenuHandler::delay() { load_mode_scene(CarTransport.scene); }
void MainMenuHandler::delaybike() { load_mode_scene(BikeTransport.scene); }
void MainMenuHandler::delayparking() { load_mode_scene(CarParking.scene); }
void MainMenuHandler::delaybikeparking() { load_mode_scene(BikeParking.scene); }

void MainMenuHandler::load_mode_scene(std::string_view scene) {
  if (!pending_loads_.empty()) pending_loads_.erase(pending_loads_.begin());
  engine::runtime().scenes().load(scene);
}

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

void MainMenuHandler::warn(const std::string& what) const {
  engine::log().warning("MainMenuHandler " + object().path() + ": " + what);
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
      .op("SelectLevel", &MainMenuHandler::SelectLevel)
      .op("SelectLevelBike", &MainMenuHandler::SelectLevelBike)
      .op("SelectLevelParking", &MainMenuHandler::SelectLevelParking)
      .op("SelectLevelBikeParking", &MainMenuHandler::SelectLevelBikeParking)
      .op("delay", &MainMenuHandler::delay)
      .op("delaybike", &MainMenuHandler::delaybike)
      .op("delayparking", &MainMenuHandler::delayparking)
      .op("delaybikeparking", &MainMenuHandler::delaybikeparking)
      .op("QuitPannel", &MainMenuHandler::QuitPannel)
      .op("QuitGame", &MainMenuHandler::QuitGame)
      .op("mainmenu", &MainMenuHandler::mainmenu)
      .op("buttonaudio", &MainMenuHandler::buttonaudio)
      .op("buttonaudio2", &MainMenuHandler::buttonaudio2);
}

}  // namespace loadspot
