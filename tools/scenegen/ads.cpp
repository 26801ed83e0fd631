/*
 * Builds ad components as JSON for the scene generators; a reward button's click refers to its
 * video component by path.
 */
#include "tools/scenegen/ads.h"

#include "tools/scenegen/ui.h"

namespace scenegen::ad {

J sdk_object() {
  J o = named("AdrixAds");
  add(o, J{{"type", "AdrixAdsHost"}});
  return add(o, J{{"type", "AdrixInitialize"}, {"userConsent", true}});
}

J placement(const std::string& type, const std::string& placeholder) {
  J c{{"type", type}};
  if (!placeholder.empty()) c["placeholderName"] = placeholder;
  return c;
}

// `path` must name this button itself: the click calls `RewardVideo` there, the component added
// below; another path would miss it.
J reward_button(const std::string& name, J rect, const std::string& path,
                const std::string& placeholder, int font) {
  J b = ui::button(name, std::move(rect), "WATCH A VIDEO: +500 COINS", rgba(0.55, 0.3, 0.85),
                   list({call(path + ":RewardVideo", "ShowRewarvideo")}), font);
  return add(b, placement("RewardVideo", placeholder));
}

}  // namespace scenegen::ad
