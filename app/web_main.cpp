// The game in a browser page: the scenes and assets preloaded under /game, progress under
// /progress (kept in the page's IndexedDB). What the log says goes to the browser's console.
#include <emscripten.h>

#include <string>

#include "frontend/FPSDisplay1.h"
#include "frontend/FrameTimeToggle.h"
#include "platform/ads/mediation.h"
#include "platform/engine/engine.h"
#include "platform/web/page.h"
#include "services/HouseAds.h"

namespace {

EM_JS(void, console_line, (int level, const char* text), {
  const t = UTF8ToString(text);
  if (level >= 2) console.error(t); else if (level === 1) console.warn(t); else console.log(t);
});

EM_JS(void, page_failed, (const char* what), { Module.loadspot.failed(UTF8ToString(what)); });

}  // namespace

int main() {
  engine::Runtime& rt = engine::runtime();
  engine::log().set_sink([](const engine::LogLine& line) {
    int level = line.level == engine::LogLevel::info ? 0 : line.level == engine::LogLevel::warning ? 1 : 2;
    console_line(level, line.text.c_str());
  });

  ads::Settings ad_settings;
  ad_settings.network = ads::Network::house;
  ad_settings.pacing_seconds = 30.0;  // one interstitial of a place at most every half minute
  ad_settings.caps = ads::house_caps();
  ads::adrix().configure(ad_settings, loadspot::HouseAds::Catalogue());

  rt.scenes().set_data_root("/game");
  try {
    rt.scenes().load_build_list();
  } catch (const engine::SceneError& e) {
    engine::log().error(std::string("loadspot: ") + e.what());
    page_failed(e.what());
    return 1;
  }

  web::PageOptions options;
  options.data_root = "/game";
  options.store_folder = "/progress";
  options.before_start = [] {
    // The frame-time overlay over every scene, as on the desktop: F3 shows and hides it.
    engine::Object* overlay = engine::runtime().scenes().create_object("FrameTimeOverlay");
    overlay->add_component<loadspot::FPSDisplay1>()->set_enabled(false);
    overlay->add_component<loadspot::FrameTimeToggle>();
  };
  web::run(options);
  return 0;
}
