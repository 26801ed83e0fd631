#pragma once
// A simpler ad component a scene may carry: SDK initialisation bound to a control, the same
// preloading on the SDK's success, and a single main-menu banner. No game code calls it.

#include "platform/ads/mediation.h"
#include "platform/engine/engine.h"

namespace loadspot {

class PMSads : public engine::Component {
  ENGINE_COMPONENT(PMSads)
 public:
  static inline engine::Handle<PMSads> _instance;
  bool userConsent = true;

  void on_create() override;
  void on_start() override;

  void IntializeAdrixAds();
  void onAdrixAdsInitializationSuccess();
  void onInterstitialAdShownEvent(ads::PlaceholderName placement);
  void Banner();
  void onRewardedVideoAdCompletedEvent();

  const ads::BannerView& banner_view() const { return adrixAdsBannerView; }

 private:
  ads::BannerView adrixAdsBannerView{ads::BannerSize::standard};
};

}  // namespace loadspot
