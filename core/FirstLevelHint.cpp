/*
 * Shows a hint overlay once per mode scene, in level 0, and remembers that in the preferences.
 * on_start hides the overlay and sets a due time if the hint is still owed; on_frame opens it when
 * that time comes and closes it later. Both times use -1 for "not set", and Close clears both.
 */
#include "core/FirstLevelHint.h"

#include <string>

#include "core/PrefKeys.h"

namespace loadspot {

namespace {
std::string key_of(const LevelHud& h) { return std::string(PrefKeys::HintShownPrefix) + h.mode().scene; }
}  // namespace

void FirstLevelHint::on_start() {
  engine::Object* o = overlay.get();
  const LevelHud* h = hud.get();
  if (!o || !h) return;
  o->set_active(false);
  // The level must already be read here, which LevelHud::on_create does.
  if (h->level != 0 || engine::runtime().prefs().get_int(key_of(*h), 0) != 0) return;
  // After the mode's start effect, which says what the level is about.
  due_at_ = engine::runtime().time().game_time + h->mode().start_effect.seconds + 0.3;
}

void FirstLevelHint::on_frame() {
  const LevelHud* h = hud.get();
  const double now = engine::runtime().time().game_time;
  const bool running = h && (h->phase() == LevelHud::Phase::playing ||
                             h->phase() == LevelHud::Phase::paused);
  if (due_at_ >= 0.0 && now >= due_at_) {
    // Cleared first, so the hint gets one chance per level. If the level has already ended by
    // then, nothing is stored and the hint is still owed next time.
    due_at_ = -1.0;
    if (running) {
      engine::runtime().prefs().set_int(key_of(*h), 1);
      if (engine::Object* o = overlay.get()) o->set_active(true);
      shown_at_ = now;
    }
  }
  if (shown_at_ < 0.0) return;
  // Gone once the level ends, or after its time.
  if (!running || now - shown_at_ >= seconds) Close();
}

// Also cancels a hint that is still waiting for its due time.
void FirstLevelHint::Close() {
  shown_at_ = -1.0;
  due_at_ = -1.0;
  if (engine::Object* o = overlay.get()) o->set_active(false);
}

bool FirstLevelHint::showing() const {
  const engine::Object* o = overlay.get();
  return o && o->active_self();
}

ENGINE_REGISTER_COMPONENT(FirstLevelHint, t) {
  t.field("hud", &FirstLevelHint::hud)
      .field("overlay", &FirstLevelHint::overlay)
      .field("seconds", &FirstLevelHint::seconds)
      .property("showing", &FirstLevelHint::showing)
      .op("Close", &FirstLevelHint::Close);
}

}  // namespace loadspot
