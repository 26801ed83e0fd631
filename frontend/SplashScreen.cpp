/*
 * Checks the delay, then schedules a single call that loads the menu scene.
 */
#include "frontend/SplashScreen.h"

#include <cmath>
#include <string>

#include "core/SceneCatalogue.h"

namespace loadspot {

void SplashScreen::on_start() {
  // The negated comparison also catches NaN, which a plain "below 0" test would let through;
  // infinity needs the second test.
  if (!(Seconds >= 0.0f) || !std::isfinite(Seconds)) {
    warn("Seconds must be 0 or more (found " + std::to_string(Seconds) + "); moving on at once");
    Seconds = 0.0f;
  }
  invoke(&SplashScreen::ShowMenu, Seconds);
}

void SplashScreen::ShowMenu() { engine::runtime().scenes().load(SceneCatalogue::MainPosition); }

ENGINE_REGISTER_COMPONENT(SplashScreen, t) {
  t.field("Seconds", &SplashScreen::Seconds).op("ShowMenu", &SplashScreen::ShowMenu);
}

}  // namespace loadspot
