/*
 * Asks the facade to hide the banner. A placement left at Default only adds an error line; the
 * hiding goes on regardless.
 */
#include "services/PrivacyPolicyAd.h"

#include "services/AdPlacement.h"

namespace loadspot {

void PrivacyPolicyAd::on_enable() {
  if (placeholderName == ads::PlaceholderName::Default)
    engine::log().error("Add Scene Index in PrivacyPolicyAd");
  if (auto* f = AdPlacement::facade(*this, "HideBanner")) f->HideBanner();
}

ENGINE_REGISTER_COMPONENT(PrivacyPolicyAd, t) {
  t.field("placeholderName", &PrivacyPolicyAd::placeholderName);
}

}  // namespace loadspot
