/*
 * Picks one highlight from four unlock counters when the component starts, and stores the mode
 * number a button passes in. on_start reads the counters, lets HighlightFor turn them into a
 * number, then switches the flares to match. mode_select just writes the preference and leaves the
 * flares alone.
 */
#include "frontend/modeselction.h"

#include <array>

#include "core/Modes.h"
#include "core/PrefKeys.h"

namespace loadspot {

int modeselction::HighlightFor(int32_t car, int32_t bike, int32_t parking, int32_t bike_parking) {
  // Later rules win over earlier ones.
  int chosen = 0;
  // The car ranges are closed at both ends, so a car counter of 60 matches neither this rule nor
  // the one for 6. With car 25 and bike 22 the bike rule below overrides this one and the result
  // is 3.
  if (car >= 20 && car <= 39) chosen = 2;
  if (bike >= 20) chosen = 3;
  if (parking >= 50) chosen = 4;
  if (bike_parking >= 50) chosen = 5;
  if (car >= 40 && car <= 59) chosen = 6;
  if (bike >= 40) chosen = 7;
  return chosen;
}

void modeselction::on_start() {
  const engine::Preferences& prefs = engine::runtime().prefs();
  int chosen = HighlightFor(prefs.get_int(CarTransport.unlocked_key, 0),
                            prefs.get_int(BikeTransport.unlocked_key, 0),
                            prefs.get_int(CarParking.unlocked_key, 0),
                            prefs.get_int(BikeParking.unlocked_key, 0));
  if (chosen == 0) return;
  const std::array<engine::Object*, 7> flares = {flare1.get(), falre2.get(), flare3.get(),
                                                 flare4.get(), flare5.get(), flare6.get(),
                                                 flare7.get()};
  // Only the highlights before the chosen one go off; those after it keep the scene's state.
  for (int k = 0; k + 1 < chosen; ++k)
    if (flares[k]) flares[k]->set_active(false);
  // The index is in range because a nonzero choice is 2 to 7. For 3, indices 0 and 1 went off
  // above and index 2 comes on here.
  if (engine::Object* on = flares[chosen - 1]) on->set_active(true);
}

void modeselction::mode_select(int32_t mode) {
  engine::runtime().prefs().set_int(PrefKeys::Mode_Select, mode);
}

ENGINE_REGISTER_COMPONENT(modeselction, t) {
  t.field("flare1", &modeselction::flare1)
      .field("falre2", &modeselction::falre2)
      .field("flare3", &modeselction::flare3)
      .field("flare4", &modeselction::flare4)
      .field("flare5", &modeselction::flare5)
      .field("flare6", &modeselction::flare6)
      .field("flare7", &modeselction::flare7)
      .op("mode_select", &modeselction::mode_select);
}

}  // namespace loadspot
