/*
 * Polls the stored coin total every frame and rebuilds the HUD text only when it differs from the
 * last total shown.
 */
#include "core/CoinCounter.h"

#include <string>

#include "core/PrefKeys.h"

namespace loadspot {

void CoinCounter::show(int32_t total) {
  // Recorded even without a text, so on_frame does not retry.
  shown_ = total;
  if (engine::Text* t = text.get()) t->text = std::to_string(total);
}

void CoinCounter::on_start() { show(engine::runtime().prefs().get_int(PrefKeys::TotalCoins, 0)); }

void CoinCounter::on_frame() {
  const int32_t total = engine::runtime().prefs().get_int(PrefKeys::TotalCoins, 0);
  if (total != shown_) show(total);
}

ENGINE_REGISTER_COMPONENT(CoinCounter, t) { t.field("text", &CoinCounter::text); }

}  // namespace loadspot
