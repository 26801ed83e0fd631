/*
 * Adds the parking parts of a level to LevelHud: a start effect that a delayed call hides, and the
 * star result of a win. The HUD's star objects serve as the hit count, so whatever hides one
 * lowers the result. A win turns that count into the stored best, then into the panel's colours
 * and text.
 */
#include "core/ParkingHud.h"

#include <string>

#include "core/LevelRecord.h"

namespace loadspot {

void ParkingHud::on_create() {
  instances[mode_slot(mode())] = this;
  LevelHud::on_create();
}

void ParkingHud::on_start() {
  set_active(start_effect, true);
  set_handling(mode().handling);
  invoke(mode().start_effect.off_op, mode().start_effect.seconds);
}

void ParkingHud::hide_start_effect() { set_active(start_effect, false); }

int32_t ParkingHud::stars_kept() const {
  int32_t shown = 0;
  for (const engine::ObjectRef& s : Stars)
    if (s && s->active_self()) ++shown;
  // Two stars shown mean 3 - 2 = 1 hit, so 2 are kept; none shown still keeps 1.
  return LevelRecord::stars_for_hits(LevelRecord::MaxStars - shown);
}

void ParkingHud::on_won() {
  const int32_t kept = stars_kept();
  int32_t before = 0;
  const int32_t best = LevelRecord::record_stars(mode(), level, kept, &before);
  for (std::size_t k = 0; k < ResultStars.size(); ++k)
    if (engine::Image* star = ResultStars[k].get())
      star->color = static_cast<int32_t>(k) < kept ? glm::vec4(1.0f, 0.8125f, 0.125f, 1.0f)
                                                   : glm::vec4(0.25f, 0.25f, 0.3125f, 0.75f);
  if (engine::Text* t = ResultText.get()) {
    t->text = std::to_string(kept) + (kept == 1 ? " STAR" : " STARS") + " KEPT";
    // With an old best of 2 and 2 kept now, best equals before, so the line ends in "BEST: 2".
    if (before == 0)
      t->text += "  -  FIRST WIN!";
    else if (best > before)
      t->text += "  -  NEW BEST!";
    else
      t->text += "  -  BEST: " + std::to_string(best);
  }
}

ENGINE_REGISTER_COMPONENT(ParkingHud, t) {
  t.base<LevelHud>()
      .field("Stars", &ParkingHud::Stars)
      .field("ResultStars", &ParkingHud::ResultStars)
      .field("ResultText", &ParkingHud::ResultText);
}

}  // namespace loadspot
