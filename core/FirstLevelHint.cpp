#include "core/FirstLevelHint.h"

#include <string>

#include "core/PrefKeys.h"

namespace loadspot {

void FirstLevelHint::on_start() {
  engine::Object* o = overlay.get();
  const LevelHud* h = hud.get();
  if (!o || !h) return;
  engine::Preferences& prefs = engine::runtime().prefs();
  const std::string key = std::string(PrefKeys::HintShownPrefix) + h->mode().scene;
  const bool show = h->level == 0 && prefs.get_int(key, 0) == 0;
  o->set_active(show);
  if (!show) return;
  prefs.set_int(key, 1);
  shown_at_ = engine::runtime().time().game_time;
}

void FirstLevelHint::on_frame() {
  if (shown_at_ < 0.0) return;
  const LevelHud* h = hud.get();
  // Gone once the level ends, or after its time.
  if ((h && h->phase() != LevelHud::Phase::playing && h->phase() != LevelHud::Phase::paused) ||
      engine::runtime().time().game_time - shown_at_ >= seconds)
    Close();
}

void FirstLevelHint::Close() {
  shown_at_ = -1.0;
  if (engine::Object* o = overlay.get()) o->set_active(false);
}

ENGINE_REGISTER_COMPONENT(FirstLevelHint, t) {
  t.field("hud", &FirstLevelHint::hud)
      .field("overlay", &FirstLevelHint::overlay)
      .field("seconds", &FirstLevelHint::seconds)
      .op("Close", &FirstLevelHint::Close);
}

}  // namespace loadspot
