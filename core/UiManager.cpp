/*
 * Keeps the coin and time texts of the car transport HUD in step with the stored coin total.
 * Creation takes a snapshot of that total, the frame step adds up level time and copies a changed
 * total into the texts, and a win subtracts the snapshot to get the level's earnings. The snapshot
 * therefore has to be read before the level pays out any coins.
 */
#include "core/UiManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/LevelRecord.h"
#include "core/PrefKeys.h"
#include "core/StoreAddresses.h"
#include "core/VehicleParts.h"

namespace loadspot {

void UiManager::on_create() {
  coins_at_start_ = engine::runtime().prefs().get_int(PrefKeys::TotalCoins, 0);
  if (CoinsText) CoinsText->text = std::to_string(coins_at_start_);
  instance = this;
  LevelHud::on_create();
}

// A level without rules leaves the handling preset untouched.
void UiManager::on_start() {
  // Each level of the mode drives under its own preset.
  if (const std::optional<LevelSetup::LevelRules> rules = level_rules())
    set_handling(rules->handling);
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
  // A non-finite time counts as zero and a huge one is capped, since converting either to an
  // integer would be undefined.
  const double t = std::isfinite(starttime) ? std::min(static_cast<double>(starttime), 2.0e9) : 0.0;
  const auto minutes = static_cast<int64_t>(std::fabs(t / 60.0));
  // Fractions are dropped and there is no leading zero: 125.7 s gives 2 and 5, shown as "2 : 5".
  const auto seconds = static_cast<int64_t>(t) % 60;
  SuccessTimeText->text = std::to_string(minutes) + " : " + std::to_string(seconds);
}

void UiManager::on_won() {
  engine::Runtime& rt = engine::runtime();
  // Subtracted in 64 bits so it cannot overflow. Starting at 300 coins and winning with 450 shows
  // +150; a total below the snapshot shows +0.
  const int64_t earned =
      std::max<int64_t>(0, int64_t{rt.prefs().get_int(PrefKeys::TotalCoins, 0)} - coins_at_start_);
  if (ResultCoinsText) ResultCoinsText->text = "+" + std::to_string(earned);
  show_time_result(starttime, ResultTimeText.get(), ResultBestText.get());
}

engine::Object* UiManager::vehicle_view() const {
  vehicles::CarDriver* car = followed_car(cam.get());
  return car ? VehicleParts::engine_sound_of(&car->object()) : nullptr;
}

void UiManager::victory_continue() {
  set_active(success, true);
  set_active(CompletePannel, false);
}

void UiManager::moreapps() {
  engine::runtime().device().open_address(std::string(StoreAddresses::MakerPage));
}

ENGINE_REGISTER_COMPONENT(UiManager, t) {
  t.base<LevelHud>()
      .static_field("instance", &UiManager::instance)
      .field("LevelIndex", &UiManager::level)
      .field("success", &UiManager::success)
      .field("CoinsText", &UiManager::CoinsText)
      .field("SuccessCoinsText", &UiManager::SuccessCoinsText)
      .field("SuccessTimeText", &UiManager::SuccessTimeText)
      .field("starttime", &UiManager::starttime)
      .field("ResultCoinsText", &UiManager::ResultCoinsText)
      .field("ResultTimeText", &UiManager::ResultTimeText)
      .field("ResultBestText", &UiManager::ResultBestText)
      .op("victory_continue", &UiManager::victory_continue)
      .op("moreapps", &UiManager::moreapps);
}

}  // namespace loadspot
