#pragma once
// The game's one entry point for advertising. Placed on the ad SDK's own object in the first
// scene (so it outlives scene loads with it), it initialises the SDK when it starts, keeps an
// interstitial and a rewarded video preloaded, and shows interstitials, standard banners and
// medium rectangles for the placement components. It also grants the reward of a rewarded video
// watched to the end: the SDK delivers "onRewardedVideoAdCompleted" by name to its object, and
// the facade adds 500 coins and reloads the active scene.

#include <functional>

#include "platform/ads/mediation.h"
#include "platform/engine/engine.h"

namespace loadspot {

class AdrixInitialize : public engine::Component {
  ENGINE_COMPONENT(AdrixInitialize)
 public:
  static constexpr int32_t RewardCoins = 500;

  // The registered facade (empty once its object is gone).
  static inline engine::Handle<AdrixInitialize> _instance;
  // Passed to the SDK's initialise.
  bool userConsent = true;

  // The registered facade; when there is none, the first one found in the loaded scenes (then
  // registered), or none.
  static AdrixInitialize* Instance();
  // How Instance looks through the loaded scenes. An error it raises is logged, and a new facade
  // on the SDK's object takes its place.
  static inline std::function<AdrixInitialize*()> Search;

  void on_create() override;
  void on_start() override;

  void initializeAds();
  void ShowInterstitialAd(ads::PlaceholderName placement);
  void Banner(ads::PlaceholderName placement);
  void MediumRectangleBanner(ads::PlaceholderName placement);
  void HideBanner();
  void HideMediumBanner();
  void showNative(engine::ObjectRef target, ads::PlaceholderName placement);
  void HideNative();
  void onRewardedVideoAdCompleted();
  void onAdrixAdsInitializationSuccess();
  void onInterstitialAdShownEvent(ads::PlaceholderName placement);

  // The banner views of the two slots.
  const ads::BannerView& banner_view() const { return adrixAdsBannerView; }
  const ads::BannerView& medium_banner_view() const { return adrixMediumAdsBannerView; }
  // This one was a second facade: its object is on its way out.
  bool discarded() const { return discarded_; }

  // The search Instance uses when no other is set: facades on objects active in a loaded scene.
  static AdrixInitialize* search_loaded_scenes();

 private:
  void onNativeAdShownEvent();
  void onNativeAdClickEvent();

  ads::BannerView adrixAdsBannerView{ads::BannerSize::standard};
  ads::BannerView adrixMediumAdsBannerView{ads::BannerSize::medium_rectangle};
  bool discarded_ = false;
};

}  // namespace loadspot
