/*
 * Links the game's ad calls to the ad SDK through one registered component. on_create settles
 * which facade is registered, on_start initialises the SDK and subscribes to its events, and
 * callers reach the facade through Instance, which searches again whenever the registered handle
 * is empty. An interstitial shows only if one is already loaded, so start-up, the success event,
 * each showing and a request that finds none all ask for a load.
 */
#include "services/AdrixInitialize.h"

#include <stdexcept>

#include "core/PrefKeys.h"
#include "core/StoredCounter.h"
#include "platform/ads/host.h"

namespace loadspot {

void AdrixInitialize::on_create() {
  AdrixInitialize* registered = _instance.get();
  if (!registered) {
    // None yet, or the registered one went with its object.
    _instance = this;
  } else if (registered != this) {
    // A second facade: its whole object goes, and it takes no further part.
    discarded_ = true;
    // _instance is left alone, so callers keep the facade that registered first.
    object().destroy();
  }
}

AdrixInitialize* AdrixInitialize::search_loaded_scenes() {
  AdrixInitialize* found = nullptr;
  engine::walk_objects(engine::Walk::active, [&](engine::Object& o) {
    // An object waiting to be destroyed or a discarded facade must not be registered, and the
    // first match is kept.
    if (found || o.destroy_pending()) return false;
    if (auto* f = o.get_component<AdrixInitialize>(); f && !f->discarded_) found = f;
    return !found;
  });
  return found;
}

AdrixInitialize* AdrixInitialize::Instance() {
  if (AdrixInitialize* live = _instance.get()) return live;
  AdrixInitialize* found = nullptr;
  try {
    // A search that finds nothing creates nothing and gives null; only an exception leads to a new
    // facade.
    found = Search ? Search() : search_loaded_scenes();
  } catch (const std::exception& e) {
    engine::log().error(e.what());
    // A new facade, on the SDK's own object so that it lasts and hears the SDK's callbacks.
    engine::Object& sdk_object = ads::adrix().ensure_host().object();
    found = sdk_object.add_component<AdrixInitialize>();
  }
  // A null result leaves the handle empty, so the next call searches again.
  _instance = found;
  return found;
}

void AdrixInitialize::on_start() {
  // Without this a second facade would subscribe too, and an SDK event would be handled twice.
  if (discarded_) return;
  initializeAds();
  ads::AdrixAds& sdk = ads::adrix();
  sdk.initialization_succeeded.subscribe(*this, [this] { onAdrixAdsInitializationSuccess(); });
  sdk.interstitial_shown.subscribe(
      *this, [this](ads::PlaceholderName p) { onInterstitialAdShownEvent(p); });
  sdk.native_ad_shown.subscribe(*this, [this] { onNativeAdShownEvent(); });
  sdk.native_ad_clicked.subscribe(*this, [this] { onNativeAdClickEvent(); });
}

void AdrixInitialize::initializeAds() {
  engine::log().info("intialized done");
  // A standard exception skips the remaining SDK calls but ends here, so on_start still makes its
  // subscriptions.
  try {
    ads::AdrixAds& sdk = ads::adrix();
    sdk.initialize(userConsent);
    sdk.load_interstitial();
    sdk.load_rewarded_video();
  } catch (const std::exception& e) {
    engine::log().info("error");
    engine::log().error(e.what());
  }
}

void AdrixInitialize::onAdrixAdsInitializationSuccess() {
  ads::adrix().load_interstitial();
  ads::adrix().load_rewarded_video();
  engine::log().info("onAdrixAdsInitializationSuccess");
}

void AdrixInitialize::onInterstitialAdShownEvent(ads::PlaceholderName) {
  ads::adrix().load_interstitial();
}

void AdrixInitialize::ShowInterstitialAd(ads::PlaceholderName placement) {
  ads::AdrixAds& sdk = ads::adrix();
  // When none is ready this call shows nothing; the load is for a later one.
  if (sdk.is_interstitial_available(placement)) {
    sdk.show_interstitial(placement);
  } else {
    sdk.load_interstitial();
  }
}

// Each banner size has its own view, which is also what its hide call passes.
void AdrixInitialize::Banner(ads::PlaceholderName placement) {
  ads::adrix().show_banner(placement, adrixAdsBannerView);
}

void AdrixInitialize::MediumRectangleBanner(ads::PlaceholderName placement) {
  ads::adrix().show_banner(placement, adrixMediumAdsBannerView);
}

void AdrixInitialize::HideBanner() { ads::adrix().hide_banner(adrixAdsBannerView); }

void AdrixInitialize::HideMediumBanner() { ads::adrix().hide_banner(adrixMediumAdsBannerView); }

void AdrixInitialize::showNative(engine::ObjectRef target, ads::PlaceholderName placement) {
  ads::adrix().show_native_ad(target.get(), placement);
}

void AdrixInitialize::HideNative() { ads::adrix().hide_native_ad(); }

void AdrixInitialize::onRewardedVideoAdCompleted() {
  ads::adrix().rewarded_completed_notification();
  engine::Runtime& rt = engine::runtime();
  // Stored before the reload, so that the reloaded scene can read the new total: 1200 coins become
  // 1700. With no active scene the coins are still added and nothing reloads.
  add_to_stored(PrefKeys::TotalCoins, RewardCoins);
  if (engine::Scene* active = rt.scenes().active()) rt.scenes().load(active->name());
}

void AdrixInitialize::onNativeAdShownEvent() { engine::log().info("onNativeAdShownEvent"); }

void AdrixInitialize::onNativeAdClickEvent() {
  throw std::logic_error("The method or operation is not implemented.");
}

ENGINE_REGISTER_COMPONENT(AdrixInitialize, t) {
  t.static_field("_instance", &AdrixInitialize::_instance)
      .field("userConsent", &AdrixInitialize::userConsent)
      .op("initializeAds", &AdrixInitialize::initializeAds)
      .op("ShowInterstitialAd", &AdrixInitialize::ShowInterstitialAd)
      .op("Banner", &AdrixInitialize::Banner)
      .op("MediumRectangleBanner", &AdrixInitialize::MediumRectangleBanner)
      .op("HideBanner", &AdrixInitialize::HideBanner)
      .op("HideMediumBanner", &AdrixInitialize::HideMediumBanner)
      .op("HideNative", &AdrixInitialize::HideNative)
      .op("onRewardedVideoAdCompleted", &AdrixInitialize::onRewardedVideoAdCompleted)
      .op("onAdrixAdsInitializationSuccess", &AdrixInitialize::onAdrixAdsInitializationSuccess)
      .op("onInterstitialAdShownEvent", &AdrixInitialize::onInterstitialAdShownEvent);
}

}  // namespace loadspot
