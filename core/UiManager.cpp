#include "core/UiManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

const LevelHud::Mode& UiManager::mode() const {
  static const Mode m{PrefKeys::SelectedLevelIndex, CarTransport.scene,
                      CarTransport.levels, "GameController"};
  return m;
}

void UiManager::on_create() {
  if (CoinsText)
    CoinsText->text = std::to_string(engine::runtime().prefs().get_int(PrefKeys::TotalCoins, 0));
  instance = this;
  LevelIndex = read_level_index();
}

void UiManager::on_start() {
  if (LevelIndex < 0 || LevelIndex >= CarTransport.levels) return;
  // The simulator preset in these levels, fun in every other one.
  constexpr std::array<int32_t, 8> simulator{1, 3, 7, 10, 14, 16, 18, 19};
  const bool sim = std::find(simulator.begin(), simulator.end(), LevelIndex) != simulator.end();
  vehicles::VehicleSettings::set_handling(sim ? vehicles::Handling::simulator
                                              : vehicles::Handling::fun);
}

void UiManager::on_frame() {
  starttime += engine::runtime().time().delta;
  if (!CoinsText) return;
  const std::string total =
      std::to_string(engine::runtime().prefs().get_int(PrefKeys::TotalCoins, 0));
  if (CoinsText->text.find(total) != std::string::npos) return;
  CoinsText->text = total;
  if (SuccessCoinsText) SuccessCoinsText->text = CoinsText->text;
  completeTime();
}

void UiManager::completeTime() {
  if (!SuccessTimeText) return;
  const double t = std::isfinite(starttime) ? std::min(static_cast<double>(starttime), 2.0e9) : 0.0;
  const auto minutes = static_cast<int64_t>(std::fabs(t / 60.0));
  const auto seconds = static_cast<int64_t>(t) % 60;
  SuccessTimeText->text = std::to_string(minutes) + " : " + std::to_string(seconds);
}

void UiManager::switch_car_view(bool shown) { set_active(followed_car_child(cam.get(), 7), shown); }

void UiManager::PauseButton() {
  switch_car_view(false);
  click();
  engine::runtime().time().time_scale = 0.0f;
  set_active(PausePannel.get(), true);
  stop_car_controls();
}

void UiManager::ResumeButton() {
  switch_car_view(true);
  click();
  engine::runtime().time().time_scale = 1.0f;
  set_active(PausePannel.get(), false);
  if (LevelSetup* s = setup()) set_active(s->CarController.get(), true);
}

void UiManager::ResetPosition() { reset_followed_car(cam.get()); }

void UiManager::victory_continue() {
  set_active(success.get(), true);
  set_active(CompletePannel.get(), false);
}

void UiManager::moreapps() { engine::runtime().device().open_address(MakerPage); }

ENGINE_REGISTER_COMPONENT(UiManager, t) {
  t.base<LevelHud>()
      .static_field("instance", &UiManager::instance)
      .field("LevelIndex", &UiManager::LevelIndex)
      .field("success", &UiManager::success)
      .field("CoinsText", &UiManager::CoinsText)
      .field("SuccessCoinsText", &UiManager::SuccessCoinsText)
      .field("SuccessTimeText", &UiManager::SuccessTimeText)
      .field("starttime", &UiManager::starttime)
      .field("cam", &UiManager::cam)
      .op("PauseButton", &UiManager::PauseButton)
      .op("ResumeButton", &UiManager::ResumeButton)
      .op("ResetPosition", &UiManager::ResetPosition)
      .op("victory_continue", &UiManager::victory_continue)
      .op("moreapps", &UiManager::moreapps);
}

}  // namespace loadspot
