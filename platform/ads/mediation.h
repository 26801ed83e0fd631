#pragma once
// AdrixAds: the ad mediation SDK the game talks to. One shared service (ads::adrix()) with the
// operations and class-wide events the game uses, banner views standing for banner slots, and
// device callbacks delivered by method name to the SDK's own scene object (the object carrying
// an AdrixAdsHost), so a component there with an operation of that name receives them.
//
// Behind it sits a house-ad network: ads for the game's own modes and for the publisher's other
// games, from a catalogue the game gives at start-up. Settings::network picks
//   house  loads take `load_seconds` of real time across frames and fail while the device is
//          offline; what the desktop game uses;
//   test   the same ads, filled at once (scenarios and tests); still fails offline;
//   off    nothing loads and nothing is shown; every request is quietly ignored.
// Full-screen ads pause the game underneath (time scale 0, audio paused) and put both back
// exactly as they were when they close. Every timer of the SDK runs on real (unscaled) time.
//
// Device callbacks delivered by name: "onInterstitialAdOpened", "onInterstitialAdClosed",
// "onRewardedVideoAdOpened", "onRewardedVideoAdClosed" and, once for each rewarded video watched
// to the end, "onRewardedVideoAdCompleted" (after the video has closed and the game runs again).

#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/event.h"
#include "platform/ads/placeholder.h"
#include "platform/engine/ref.h"
#include "platform/engine/runtime.h"

namespace ads {

class AdrixAdsHost;

enum class Network { house, test, off };
// "house", "test", "off"; nothing for anything else.
std::optional<Network> parse_network(std::string_view text);
const char* network_text(Network n);

// How often the house network lets an interstitial through, as real networks cap them. Play time
// is the real time the game runs with no full-screen ad on screen. The test network has none of
// these caps, so scripted sessions see every interstitial they ask for.
struct Caps {
  double first_after_seconds = 0.0;  // none in the first seconds of play
  double every_seconds = 0.0;        // least play time between two interstitials, any placement
  std::vector<PlaceholderName> never;  // placements that never get one (the pause panel)
  bool any() const { return first_after_seconds > 0.0 || every_seconds > 0.0 || !never.empty(); }
};
// The house network's caps: none in the first 3 minutes of play, one per 3 minutes after, none
// when the pause panel opens.
Caps house_caps();
// "none", or comma-separated settings: "first=180,every=180,never=OnPause+AppExit" (seconds, and
// placements by name or number joined by "+"); keys left out keep the value of `base`. Blank
// lines and lines starting with "#" are skipped, so a settings file may hold one setting a line.
// Returns the error text in `error` (naming the key and the value) and nothing when it is wrong.
std::optional<Caps> parse_caps(std::string_view text, const Caps& base, std::string& error);
// The caps in the form parse_caps reads.
std::string caps_text(const Caps& caps);

struct Settings {
  Network network = Network::test;
  double load_seconds = 1.5;         // house network: how long a load takes
  double close_after_seconds = 3.0;  // interstitial: when its close button appears
  double rewarded_seconds = 10.0;    // rewarded video: how long it plays
  double click_guard_seconds = 0.5;  // a full-screen ad takes no click this soon after it came
  // Least time between two interstitials of the same placement (0: none).
  double pacing_seconds = 0.0;
  Caps caps;  // applied on the house network only
};

// One ad of the house network.
struct HouseAd {
  std::string id;        // "mode-parking"
  std::string headline;  // "Parking"
  std::string line;      // "50 levels: park it in the bay"
  std::string action;    // the call to action on its button: "PLAY NOW"
  std::string address;   // store address opened when the ad is clicked
  std::string picture;   // sprite under assets/textures ("ads/parking.png"); empty: colour only
  glm::vec4 colour{0.2f, 0.3f, 0.5f, 1.0f};
};

enum class BannerSize { standard, medium_rectangle };

// One banner slot. The same view is passed to show and to hide its slot; each view is a slot of
// its own. Standard banners sit at the bottom edge, medium rectangles at the right edge, beside
// a centred panel and below the top row of a HUD.
class BannerView {
 public:
  explicit BannerView(BannerSize size = BannerSize::standard);
  uint64_t id() const { return id_; }
  BannerSize size() const { return size_; }

 private:
  uint64_t id_;
  BannerSize size_;
};

// The formats of the full-screen ads.
enum class FullScreenKind { interstitial, rewarded_video };

// What the SDK shows now (the host draws it; tests and scenarios read it).
struct ShownBanner {
  uint64_t view = 0;
  BannerSize size = BannerSize::standard;
  PlaceholderName placement = PlaceholderName::Default;
  bool filled = false;  // false while its ad is still loading
  double loading_left = 0.0;
  std::size_t ad = 0;  // index into the catalogue
};

struct ShownFullScreen {
  uint64_t serial = 0;  // counts the showings: a new one is a new ad on screen
  FullScreenKind kind = FullScreenKind::interstitial;
  PlaceholderName placement = PlaceholderName::Default;
  std::size_t ad = 0;
  double elapsed = 0.0;  // real seconds on screen
  bool watched = false;  // rewarded video: played to its end
  float saved_time_scale = 1.0f;
  bool saved_audio_paused = false;
};

struct ShownNative {
  engine::ObjectRef target;
  PlaceholderName placement = PlaceholderName::Default;
  bool filled = false;
  double loading_left = 0.0;
  std::size_t ad = 0;
};

class AdrixAds : public engine::FrameHook {
 public:
  AdrixAds();
  ~AdrixAds() override;

  // Start-up: the network and the house ads. Kept across fresh starts of the runtime.
  void configure(const Settings& settings, std::vector<HouseAd> catalogue);
  const Settings& settings() const { return settings_; }
  const std::vector<HouseAd>& catalogue() const { return catalogue_; }

  // ---- Operations the game uses.
  void initialize(bool consent);
  void load_interstitial();
  bool is_interstitial_available(PlaceholderName placement) const;
  void show_interstitial(PlaceholderName placement);
  void load_rewarded_video();
  bool is_rewarded_video_available(PlaceholderName placement) const;
  void show_rewarded_video(PlaceholderName placement);
  void show_banner(PlaceholderName placement, const BannerView& view);
  void hide_banner(const BannerView& view);
  void show_native_ad(engine::Object* target, PlaceholderName placement);
  void hide_native_ad();
  // Raises rewarded_video_completed.
  void rewarded_completed_notification();

  // ---- Class-wide events.
  Event<> initialization_succeeded{"initialisation succeeded"};
  Event<PlaceholderName> interstitial_shown{"interstitial shown"};
  Event<> native_ad_shown{"native ad shown"};
  Event<> native_ad_clicked{"native ad clicked"};
  Event<> rewarded_video_completed{"rewarded video completed"};

  // ---- State, for the host that draws it and for tests.
  bool initialized() const { return initialized_; }
  bool consent() const { return consent_; }
  bool interstitial_ready() const { return interstitial_.ready; }
  bool rewarded_video_ready() const { return rewarded_.ready; }
  bool interstitial_loading() const { return interstitial_.loading; }
  bool rewarded_video_loading() const { return rewarded_.loading; }
  const std::vector<ShownBanner>& banners() const { return banners_; }
  const std::optional<ShownFullScreen>& full_screen() const { return full_screen_; }
  const std::optional<ShownNative>& native() const { return native_; }
  // The banner of that view, or nullptr when its slot is empty.
  const ShownBanner* banner(uint64_t view) const;
  // The full-screen ad can be closed by the player now (its close button is up).
  bool can_close() const;
  // Seconds of play counted for the interstitial caps (real time without a full-screen ad).
  double play_seconds() const { return play_seconds_; }
  // Whole seconds left: of the rewarded video, or before the interstitial's close button appears.
  int seconds_left() const;

  // ---- What the player does (the host's buttons; scenarios and tests).
  // Closes the full-screen ad if its close button is up; false (and nothing happens) otherwise.
  bool close_full_screen();
  // Rewarded video: plays it to its end at once and closes it (the completion follows).
  bool finish_rewarded_video();
  // A click on an ad: opens its store address. `slot`: "banner:<view>", "full", "native".
  void click(std::string_view slot);

  // ---- The SDK's object.
  AdrixAdsHost* host() const;
  // Called by a host when it is created: becomes the SDK's object unless one is alive already.
  bool adopt(AdrixAdsHost& host);
  // Creates the SDK's object in the persistent root when no scene has given one.
  AdrixAdsHost& ensure_host();
  // Runs operation `method` (without argument) of every component on the SDK's object that has
  // one. Returns how many ran.
  int deliver(std::string_view method);

  // Real seconds pass: loads complete, videos play. The host calls it every frame.
  void tick(double seconds);

  // FrameHook: a fresh start forgets every ad, event subscription and the SDK's object.
  void reset() override;

 private:
  struct Load {
    bool loading = false;
    bool ready = false;
    double left = 0.0;
    std::size_t ad = 0;
  };
  void request(Load& load, const char* what);
  void complete(Load& load, const char* what);
  void open_full_screen(FullScreenKind kind, PlaceholderName placement, Load& from);
  bool offline() const;
  std::size_t next_ad();
  bool usable(const char* what) const;
  // Whether the caps let an interstitial through for `placement` now; logs the decision.
  bool caps_allow(PlaceholderName placement, bool say) const;
  bool paced_ok(PlaceholderName placement) const;

  Settings settings_;
  std::vector<HouseAd> catalogue_;
  bool initialized_ = false;
  bool consent_ = true;
  bool announce_ = false;  // initialisation succeeded is raised with the next tick
  Load interstitial_, rewarded_;
  std::vector<ShownBanner> banners_;
  std::optional<ShownFullScreen> full_screen_;
  std::optional<ShownNative> native_;
  std::vector<std::pair<PlaceholderName, double>> last_shown_;  // pacing: placement, real time
  double play_seconds_ = 0.0;
  std::optional<double> last_interstitial_at_;  // play seconds when the last one was shown
  std::size_t rotation_ = 0;
  uint64_t shows_ = 0;
  engine::Handle<AdrixAdsHost> host_;
  bool hooked_ = false;
};

// The SDK.
AdrixAds& adrix();

}  // namespace ads
