/*
 * Chooses on each press between showing and loading, never both: when no video is available for
 * the placement, the press only requests one, and another press is needed to play it.
 */
#include "services/RewardVideo.h"

#include "platform/ads/mediation.h"

namespace loadspot {

void RewardVideo::on_enable() { ads::adrix().load_rewarded_video(); }

void RewardVideo::ShowRewarvideo() {
  ads::AdrixAds& sdk = ads::adrix();
  if (sdk.is_rewarded_video_available(placeholderName)) {
    sdk.show_rewarded_video(placeholderName);
  } else {
    sdk.load_rewarded_video();
  }
}

ENGINE_REGISTER_COMPONENT(RewardVideo, t) {
  t.field("placeholderName", &RewardVideo::placeholderName)
      .op("ShowRewarvideo", &RewardVideo::ShowRewarvideo);
}

}  // namespace loadspot
