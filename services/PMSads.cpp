/*
 * Ties the ad SDK's events to loading requests. on_start subscribes to the SDK, IntializeAdrixAds
 * passes it userConsent, and its success event asks for the first interstitial and rewarded video.
 * From then on each interstitial shown asks for the next one.
 */
#include "services/PMSads.h"

namespace loadspot {

void PMSads::on_create() { _instance = this; }

void PMSads::on_start() {
  // Set on creation and again at start, so with several such components the last one to run either
  // step holds the reference.
  _instance = this;
  ads::AdrixAds& sdk = ads::adrix();
  sdk.initialization_succeeded.subscribe(*this, [this] { onAdrixAdsInitializationSuccess(); });
  sdk.interstitial_shown.subscribe(
      *this, [this](ads::PlaceholderName p) { onInterstitialAdShownEvent(p); });
}

void PMSads::IntializeAdrixAds() {
  try {
    ads::adrix().initialize(userConsent);
  } catch (const std::exception& e) {
    engine::log().error(e.what());
  }
}

void PMSads::onAdrixAdsInitializationSuccess() {
  ads::adrix().load_interstitial();
  ads::adrix().load_rewarded_video();
  engine::log().info("onAdrixAdsInitializationSuccess");
}

// The placement is ignored: one load request follows whichever place showed the ad.
void PMSads::onInterstitialAdShownEvent(ads::PlaceholderName) { ads::adrix().load_interstitial(); }

void PMSads::Banner() {
  ads::adrix().show_banner(ads::PlaceholderName::MainMenu, adrixAdsBannerView);
}

void PMSads::onRewardedVideoAdCompletedEvent() {}

ENGINE_REGISTER_COMPONENT(PMSads, t) {
  t.static_field("_instance", &PMSads::_instance)
      .field("userConsent", &PMSads::userConsent)
      .op("IntializeAdrixAds", &PMSads::IntializeAdrixAds)
      .op("onAdrixAdsInitializationSuccess", &PMSads::onAdrixAdsInitializationSuccess)
      .op("onInterstitialAdShownEvent", &PMSads::onInterstitialAdShownEvent)
      .op("Banner", &PMSads::Banner)
      .op("onRewardedVideoAdCompletedEvent", &PMSads::onRewardedVideoAdCompletedEvent);
}

}  // namespace loadspot
