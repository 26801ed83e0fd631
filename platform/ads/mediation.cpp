/*
 * Runs each ad through the same path: a request picks the next catalogue entry, then either fills
 * at once or leaves a countdown that tick() runs down. Interstitials and rewarded videos are
 * loaded first and shown by a later call, which uses up the load; banners and native ads load and
 * appear from a single call. The shown records are the state that the host draws and that clicks
 * and closing act on. Loads, banners and native ads are turned away until initialize() has run,
 * and countdowns move only while tick() is called. Opening a full-screen ad freezes time and
 * audio, and closing it restores them before any callback runs.
 */
#include "platform/ads/mediation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/ads/host.h"
#include "platform/engine/engine.h"

namespace ads {

namespace {

const std::string prefix = "[ads] ";

void info(const std::string& s) { engine::log().info(prefix + s); }
void warn(const std::string& s) { engine::log().warning(prefix + s); }

// The counter is raised before it is returned and reset() does not touch it, so ids are not handed
// out again after a fresh start, and the default view of 0 in an empty ShownBanner names no real
// slot.
uint64_t next_view_id() {
  static uint64_t next = 0x5a17;
  return ++next;
}

}  // namespace

std::optional<Network> parse_network(std::string_view text) {
  if (text == "house") return Network::house;
  if (text == "test") return Network::test;
  if (text == "off") return Network::off;
  return std::nullopt;
}

const char* network_text(Network n) {
  switch (n) {
    case Network::house:
      return "house";
    case Network::test:
      return "test";
    case Network::off:
      return "off";
  }
  // Reached only by a value outside the three enumerators; the switch has no default, so a
  // compiler can warn when a new network is added without a name.
  return "?";
}

Caps house_caps() {
  Caps c;
  c.first_after_seconds = 180.0;
  c.every_seconds = 180.0;
  c.never = {PlaceholderName::OnPause};
  return c;
}

namespace {

// %g keeps six significant digits and drops trailing zeros: 180.0 gives "180" and 0.5 gives "0.5".
std::string seconds_text(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

// The result is a view into the caller's text, so it lives no longer than that text; input of
// blanks alone gives an empty view.
std::string_view trim(std::string_view s) {
  const char* blanks = " \t\r\n\f\v";
  auto a = s.find_first_not_of(blanks);
  if (a == std::string_view::npos) return {};
  auto b = s.find_last_not_of(blanks);
  return s.substr(a, b - a + 1);
}

}  // namespace

// Works on a copy of `base`, so a failure halfway leaves the caller's caps as they were. Empty
// text gives `base` back unchanged, and when a key comes twice the later one wins. `error` is
// written only on failure.
std::optional<Caps> parse_caps(std::string_view text, const Caps& base, std::string& error) {
  Caps caps = base;
  // Items are separated by commas or line ends.
  std::vector<std::string_view> items;
  // The loop also runs with `at` equal to the size, where substr is still valid and gives an empty
  // item that is dropped. For "first=60,every=90" (17 characters) the comma is at 8, the second
  // item starts at 9 and ends at 17, and `at` becomes 18, which ends the loop.
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t end = text.find_first_of(",\n", at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view item = trim(text.substr(at, end - at));
    if (!item.empty() && item.front() != '#') items.push_back(item);
    at = end + 1;
  }
  // "none" counts only when it stands alone, and it lifts every cap whatever `base` holds. Next to
  // other items it has no "=" and is refused below.
  if (items.size() == 1 && items[0] == "none") return Caps{};
  for (std::string_view item : items) {
    auto eq = item.find('=');
    if (eq == std::string_view::npos) {
      error = "\"" + std::string(item) + "\": expected KEY=VALUE (first, every, never) or none";
      return std::nullopt;
    }
    std::string_view key = trim(item.substr(0, eq)), value = trim(item.substr(eq + 1));
    if (key == "first" || key == "every") {
      // strtod needs a terminated string, which a view does not promise, hence the copy. The check
      // on `end` refuses leftovers such as "180s", and the range is written as a negated test so
      // that "nan", which strtod accepts, fails too.
      std::string v(value);
      char* end = nullptr;
      double d = v.empty() ? -1.0 : std::strtod(v.c_str(), &end);
      if (v.empty() || *end != '\0' || !(d >= 0.0 && d <= 86400.0)) {
        error = std::string(key) + "=" + v + ": seconds from 0 to 86400";
        return std::nullopt;
      }
      (key == "first" ? caps.first_after_seconds : caps.every_seconds) = d;
    } else if (key == "never") {
      // The list replaces the one from `base` instead of adding to it, so "never=" with nothing
      // after it clears the list.
      caps.never.clear();
      std::size_t p = 0;
      while (p <= value.size() && !value.empty()) {
        std::size_t e = value.find('+', p);
        if (e == std::string_view::npos) e = value.size();
        std::string_view name = trim(value.substr(p, e - p));
        auto placement = parse_placeholder(name);
        if (!placement) {
          error = "never=" + std::string(value) + ": \"" + std::string(name) + "\" is no placement";
          return std::nullopt;
        }
        caps.never.push_back(*placement);
        p = e + 1;
      }
    } else {
      error = "\"" + std::string(key) + "\": unknown setting (first, every, never)";
      return std::nullopt;
    }
  }
  return caps;
}

// Writes all three keys as soon as one cap is set, so reading the text back takes nothing from the
// `base` given then; an empty list comes out as "never=", which parse_caps reads as no placements.
std::string caps_text(const Caps& caps) {
  if (!caps.any()) return "none";
  std::string s = "first=" + seconds_text(caps.first_after_seconds) +
                  ",every=" + seconds_text(caps.every_seconds) + ",never=";
  for (std::size_t k = 0; k < caps.never.size(); ++k)
    s += (k ? "+" : "") + placeholder_text(caps.never[k]);
  return s;
}

// A copy of a view keeps its id and so stands for the same slot; constructing another view makes a
// new slot.
BannerView::BannerView(BannerSize size) : id_(next_view_id()), size_(size) {}

AdrixAds& adrix() {
  static AdrixAds instance;
  return instance;
}

// The runtime is made first, so that it is still there when the SDK goes at exit.
AdrixAds::AdrixAds() { engine::runtime(); }

// The runtime outlives this object, so a hook left behind would point at a destroyed one.
AdrixAds::~AdrixAds() {
  if (hooked_) engine::runtime().remove_hook(this);
}

void AdrixAds::configure(const Settings& settings, std::vector<HouseAd> catalogue) {
  settings_ = settings;
  catalogue_ = std::move(catalogue);
  // The standard banner's strip at the bottom of every screen, whether a banner is up or not, so
  // that nothing of the game moves when one comes or goes.
  engine::UiRect::reserved_bottom = settings_.network == Network::off ? 0.0f : banner_strip;
  // configure() and adopt() may each be the first to run; the flag keeps the hook from being added
  // twice.
  if (!hooked_) {
    engine::runtime().add_hook(this);
    hooked_ = true;
  }
}

AdrixAdsHost* AdrixAds::host() const { return host_.get(); }

// Adopting the current host again succeeds and changes nothing; a different one is refused while
// the current one is alive.
bool AdrixAds::adopt(AdrixAdsHost& host) {
  if (host_ && host_.get() != &host) return false;
  host_ = &host;
  if (!hooked_) {
    engine::runtime().add_hook(this);
    hooked_ = true;
  }
  return true;
}

AdrixAdsHost& AdrixAds::ensure_host() {
  if (AdrixAdsHost* h = host_.get()) return *h;
  engine::SceneManager& scenes = engine::runtime().scenes();
  engine::Object* o = scenes.create_object("AdrixAds");
  scenes.keep_across_loads(*o);
  o->add_component<AdrixAdsHost>();  // adopts itself when created
  // Relies on the new component having called adopt() during add_component; without that the
  // handle would still be empty here.
  return *host_.get();
}

int AdrixAds::deliver(std::string_view method) {
  AdrixAdsHost* h = host_.get();
  if (!h) return 0;
  // Handles: a receiver may destroy components of the object (a scene reload does not).
  std::vector<engine::Handle<engine::Component>> receivers;
  // The list is taken before anything runs, so a component added by a receiver is not called in
  // this delivery.
  for (const auto& c : h->object().components()) receivers.emplace_back(c.get());
  int ran = 0;
  for (const auto& r : receivers) {
    engine::Component* c = r.get();
    if (!c) continue;
    const engine::OperationInfo* op = c->type().operation(method);
    if (!op || op->has_argument) continue;
    // An error or exception from one receiver is logged and the rest still run; the failed one
    // counts in the result as well.
    try {
      std::string err = op->call(*c, engine::Value::none());
      if (!err.empty()) warn(std::string(method) + ": " + err);
    } catch (const std::exception& e) {
      engine::log().error(e.what());
    }
    ++ran;
  }
  return ran;
}

bool AdrixAds::offline() const {
  return engine::runtime().device().reachability() == engine::Reachability::none;
}

// Off is tested before initialisation, so a game with ads turned off gets no warning even if it
// calls too early.
bool AdrixAds::usable(const char* what) const {
  if (settings_.network == Network::off) return false;
  if (!initialized_) {
    warn(std::string(what) + " before the SDK is initialised: ignored");
    return false;
  }
  return true;
}

// One rotation serves all formats: with three ads, successive picks are 0, 1, 2, 0, whether for a
// banner or a video. The max keeps the modulo from dividing by zero, though callers turn an empty
// catalogue away first.
std::size_t AdrixAds::next_ad() {
  std::size_t ad = rotation_ % std::max<std::size_t>(catalogue_.size(), 1);
  ++rotation_;
  return ad;
}

// ---- Initialisation

void AdrixAds::initialize(bool consent) {
  // Consent is taken from each call, while everything after the next line happens only on the
  // first.
  consent_ = consent;
  if (initialized_) return;
  initialized_ = true;
  ensure_host();
  // The event waits for the next tick, so a subscriber added just after this call still hears it.
  announce_ = true;
  info(std::string("initialised (") + network_text(settings_.network) + " network, consent " +
       (consent ? "given" : "not given") + ")");
}

// ---- Interstitials and rewarded videos

void AdrixAds::request(Load& load, const char* what) {
  // A failed load leaves both flags false and is not retried; the game has to ask again.
  if (!usable((std::string("load ") + what).c_str())) return;
  info(std::string("load ") + what);
  if (load.ready || load.loading) return;  // the next one is on its way or here already
  if (offline()) {
    info(std::string(what) + " failed to load: no network");
    return;
  }
  if (catalogue_.empty()) {
    info(std::string(what) + " failed to load: no fill");
    return;
  }
  load.ad = next_ad();
  load.loading = true;
  // On the test network nothing is left to wait for, so the load completes inside this call; on
  // the house network tick() completes it, unless load_seconds is 0.
  load.left = settings_.network == Network::house ? settings_.load_seconds : 0.0;
  if (load.left <= 0.0) complete(load, what);
}

void AdrixAds::complete(Load& load, const char* what) {
  load.loading = false;
  // Asked a second time because the network may have dropped during the countdown. The ad picked
  // for the failed load is not given back, so the next request moves on to the following one.
  if (offline()) {
    info(std::string(what) + " failed to load: no network");
    return;
  }
  load.ready = true;
  info(std::string(what) + " ready: " + catalogue_[load.ad].id);
}

void AdrixAds::load_interstitial() { request(interstitial_, "interstitial"); }
void AdrixAds::load_rewarded_video() { request(rewarded_, "rewarded video"); }

// With first=180 and every=180, a request at 170 s of play is held back. After one shown at 200 s,
// a request at 350 s is held back (150 s since) and one at 380 s passes, as the comparison is
// strict. `say` only controls logging, not the answer.
bool AdrixAds::caps_allow(PlaceholderName placement, bool say) const {
  if (settings_.network != Network::house || !settings_.caps.any()) return true;
  const Caps& caps = settings_.caps;
  const std::string what = "interstitial for " + placeholder_text(placement) + ": ";
  auto info = [say](const std::string& line) {
    if (say) engine::log().info(prefix + line);
  };
  // Rounded down, since 179.9999999 would otherwise print as 180 beside a refusal for the first
  // 180 s.
  const std::string played = seconds_text(std::floor(play_seconds_)) + " s of play";
  if (std::find(caps.never.begin(), caps.never.end(), placement) != caps.never.end()) {
    info(what + "held back: never shown there");
    return false;
  }
  if (play_seconds_ < caps.first_after_seconds) {
    info(what + "held back: none in the first " + seconds_text(caps.first_after_seconds) +
         " s of play (" + played + ")");
    return false;
  }
  if (last_interstitial_at_ && play_seconds_ - *last_interstitial_at_ < caps.every_seconds) {
    info(what + "held back: one per " + seconds_text(caps.every_seconds) + " s of play (" +
         seconds_text(std::floor(play_seconds_ - *last_interstitial_at_)) +
         " s since the last one)");
    return false;
  }
  info(what + "allowed (" + played + ")");
  return true;
}

bool AdrixAds::is_interstitial_available(PlaceholderName placement) const {
  if (!interstitial_.ready || full_screen_) return false;
  // Pacing is asked after the caps have logged, so the answer can be false although the log has
  // just said "allowed".
  return caps_allow(placement, true) && paced_ok(placement);
}

// Unlike the caps, pacing applies on the test network too, counts per placement, and runs on
// unscaled time, which includes the time ads are on screen. With 30 s of pacing and a showing at
// 100, a request at 129 fails and one at 130 passes.
bool AdrixAds::paced_ok(PlaceholderName placement) const {
  if (settings_.pacing_seconds > 0.0) {
    double now = engine::runtime().time().unscaled_time;
    for (const auto& [p, at] : last_shown_)
      if (p == placement && now - at < settings_.pacing_seconds) return false;
  }
  return true;
}

// The placement plays no part: caps and pacing hold back interstitials only.
bool AdrixAds::is_rewarded_video_available(PlaceholderName) const {
  return rewarded_.ready && !full_screen_;
}

// Callers must have checked that `from` is ready and that no full-screen ad is up. Opening over
// another would save its frozen time scale of 0 as the value to restore.
void AdrixAds::open_full_screen(FullScreenKind kind, PlaceholderName placement, Load& from) {
  engine::Runtime& rt = engine::runtime();
  ShownFullScreen shown;
  shown.serial = ++shows_;
  shown.kind = kind;
  shown.placement = placement;
  shown.ad = from.ad;
  shown.saved_time_scale = rt.time().time_scale;
  shown.saved_audio_paused = rt.audio().paused();
  // The load is used up here, so the next ad can be requested while this one is still on screen.
  from.ready = false;
  full_screen_ = shown;
  // The game waits underneath.
  rt.time().time_scale = 0.0f;
  rt.audio().set_paused(true);
  ensure_host();
}

// Repeats the checks of is_interstitial_available, so a game that shows without asking is still
// held to the caps and the pacing.
void AdrixAds::show_interstitial(PlaceholderName placement) {
  if (settings_.network == Network::off) return;
  // Asked only after a true answer: the caps' decision is the one just logged.
  if (!interstitial_.ready || full_screen_ || !caps_allow(placement, false) || !paced_ok(placement)) {
    warn("show interstitial for " + placeholder_text(placement) + ": none is ready");
    return;
  }
  open_full_screen(FullScreenKind::interstitial, placement, interstitial_);
  // Play time stands still while the ad is up, so the gap to the next interstitial in effect
  // counts from the return to the game.
  last_interstitial_at_ = play_seconds_;
  double now = engine::runtime().time().unscaled_time;
  // Keeps one entry per placement, so the list does not grow with the number of showings.
  std::erase_if(last_shown_, [&](const auto& e) { return e.first == placement; });
  last_shown_.emplace_back(placement, now);
  info("interstitial shown for " + placeholder_text(placement) + ": " +
       catalogue_[full_screen_->ad].id);
  // Receivers run once all records are written. One of them may close the ad, so full_screen_ is
  // not read after this point.
  deliver("onInterstitialAdOpened");
  interstitial_shown.raise(placement);
}

void AdrixAds::show_rewarded_video(PlaceholderName placement) {
  if (settings_.network == Network::off) return;
  if (!is_rewarded_video_available(placement)) {
    warn("show rewarded video for " + placeholder_text(placement) + ": none is ready");
    return;
  }
  open_full_screen(FullScreenKind::rewarded_video, placement, rewarded_);
  info("rewarded video shown for " + placeholder_text(placement) + ": " +
       catalogue_[full_screen_->ad].id);
  deliver("onRewardedVideoAdOpened");
}

bool AdrixAds::can_close() const {
  if (!full_screen_) return false;
  if (full_screen_->kind == FullScreenKind::rewarded_video) return true;
  return full_screen_->elapsed >= settings_.close_after_seconds;
}

int AdrixAds::seconds_left() const {
  if (!full_screen_) return 0;
  double total = full_screen_->kind == FullScreenKind::rewarded_video
                     ? settings_.rewarded_seconds
                     : settings_.close_after_seconds;
  // Rounded up, so 2.6 s left shows as 3. The small slack keeps a sum of frame times that ends a
  // hair short, leaving 2.0000000001, from showing 3 instead of 2; the max covers an ad that stays
  // up past its time.
  return std::max(0, static_cast<int>(std::ceil(total - full_screen_->elapsed - 1e-9)));
}

bool AdrixAds::close_full_screen() {
  if (!full_screen_ || !can_close()) return false;
  // The record is copied and cleared, and time and audio are put back, before any receiver runs. A
  // receiver may therefore open another full-screen ad, which then saves the game's own values and
  // not the frozen ones.
  ShownFullScreen closed = *full_screen_;
  full_screen_.reset();
  engine::Runtime& rt = engine::runtime();
  rt.time().time_scale = closed.saved_time_scale;
  rt.audio().set_paused(closed.saved_audio_paused);
  if (closed.kind == FullScreenKind::interstitial) {
    info("interstitial closed");
    deliver("onInterstitialAdClosed");
    return true;
  }
  info(closed.watched ? "rewarded video closed after the end"
                      : "rewarded video closed early: no reward");
  deliver("onRewardedVideoAdClosed");
  if (closed.watched) deliver("onRewardedVideoAdCompleted");
  return true;
}

bool AdrixAds::finish_rewarded_video() {
  if (!full_screen_ || full_screen_->kind != FullScreenKind::rewarded_video) return false;
  // The max keeps a video that has already run past its end from going backwards.
  full_screen_->elapsed = std::max(full_screen_->elapsed, settings_.rewarded_seconds);
  full_screen_->watched = true;
  return close_full_screen();
}

// ---- Banners

const ShownBanner* AdrixAds::banner(uint64_t view) const {
  for (const auto& b : banners_)
    if (b.view == view) return &b;
  return nullptr;
}

void AdrixAds::show_banner(PlaceholderName placement, const BannerView& view) {
  if (!usable("show banner")) return;
  const char* kind = view.size() == BannerSize::standard ? "banner" : "medium rectangle";
  // Slots are matched by view, not by placement. Showing a view again takes no new ad from the
  // rotation and does not restart a load under way.
  for (auto& b : banners_) {
    if (b.view != view.id()) continue;
    b.placement = placement;  // already up (or on its way): stays, counted for this placement
    info(std::string(kind) + " for " + placeholder_text(placement) + " (already shown)");
    return;
  }
  if (offline()) {
    info(std::string(kind) + " for " + placeholder_text(placement) + " failed to load: no network");
    return;
  }
  if (catalogue_.empty()) {
    info(std::string(kind) + " for " + placeholder_text(placement) + " failed to load: no fill");
    return;
  }
  ShownBanner b;
  b.view = view.id();
  b.size = view.size();
  b.placement = placement;
  b.ad = next_ad();
  b.loading_left = settings_.network == Network::house ? settings_.load_seconds : 0.0;
  b.filled = b.loading_left <= 0.0;
  banners_.push_back(b);
  ensure_host();
  info(std::string(kind) + (b.filled ? " shown for " : " loading for ") +
       placeholder_text(placement) + ": " + catalogue_[b.ad].id);
}

// Also drops a banner that is still loading, which cancels its load; a view with no slot is
// ignored without a log line.
void AdrixAds::hide_banner(const BannerView& view) {
  auto before = banners_.size();
  std::erase_if(banners_, [&](const ShownBanner& b) { return b.view == view.id(); });
  if (banners_.size() != before)
    info(view.size() == BannerSize::standard ? "banner hidden" : "medium rectangle hidden");
}

// ---- Native ads

void AdrixAds::show_native_ad(engine::Object* target, PlaceholderName placement) {
  if (!usable("show native ad")) return;
  if (!target) {
    warn("show native ad for " + placeholder_text(placement) + ": no object to show it over");
    return;
  }
  if (offline() || catalogue_.empty()) {
    info("native ad for " + placeholder_text(placement) +
         " failed to load: " + (offline() ? "no network" : "no fill"));
    return;
  }
  ShownNative n;
  n.target = target;
  n.placement = placement;
  n.ad = next_ad();
  n.loading_left = settings_.network == Network::house ? settings_.load_seconds : 0.0;
  // There is one native ad at a time, and a new one replaces the old, loading or filled. The
  // failures above return before this, leaving an earlier ad in place.
  native_ = n;
  ensure_host();
  if (n.loading_left <= 0.0) {
    native_->filled = true;
    info("native ad shown for " + placeholder_text(placement) + ": " + catalogue_[n.ad].id);
    native_ad_shown.raise();
  }
}

void AdrixAds::hide_native_ad() {
  if (native_) info("native ad hidden");
  native_.reset();
}

// Closing a watched video only delivers the callback by name; this event goes out when something
// calls this method.
void AdrixAds::rewarded_completed_notification() { rewarded_video_completed.raise(); }

// ---- Clicks

void AdrixAds::click(std::string_view slot) {
  std::optional<std::size_t> ad;
  if (slot == "full" && full_screen_) {
    // A tap or click that comes as the ad appears was meant for the game under it (a browser
    // sends the mouse's click after a tap's end, a finger lifts late): it opens nothing.
    if (full_screen_->elapsed < settings_.click_guard_seconds) {
      info("click on the full-screen ad ignored: it has only just come up");
      return;
    }
    ad = full_screen_->ad;
  } else if (slot == "native" && native_ && native_->filled) {
    ad = native_->ad;
  } else if (slot.starts_with("banner:")) {
    // Seven is the length of "banner:". The rest is compared as text, so "banner:23064" finds view
    // 23064 and a malformed id matches nothing without needing a parse.
    std::string_view id = slot.substr(7);
    for (const auto& b : banners_)
      if (b.filled && std::to_string(b.view) == id) ad = b.ad;
  }
  // Stays empty for an unknown slot or for a banner or native ad still loading, and the click then
  // does nothing.
  if (!ad || *ad >= catalogue_.size()) return;
  const HouseAd& a = catalogue_[*ad];
  info("ad clicked: " + a.id);
  engine::runtime().device().open_address(a.address);
  if (slot == "native") native_ad_clicked.raise();
}

// ---- Time

void AdrixAds::tick(double seconds) {
  // A negative step counts as no time, so countdowns do not grow and play time does not shrink.
  if (seconds < 0.0) seconds = 0.0;
  if (announce_) {
    // Cleared before the event is raised, so it goes out once. A load that a subscriber requests
    // now already has this tick's seconds taken off below.
    announce_ = false;
    info("initialisation succeeded");
    initialization_succeeded.raise();
  }
  for (auto [load, what] :
       {std::pair{&interstitial_, "interstitial"}, {&rewarded_, "rewarded video"}}) {
    if (!load->loading) continue;
    load->left -= seconds;
    if (load->left <= 0.0) complete(*load, what);
  }
  for (auto it = banners_.begin(); it != banners_.end();) {
    if (!it->filled) {
      it->loading_left -= seconds;
      if (it->loading_left <= 0.0) {
        if (offline()) {
          info(std::string(it->size == BannerSize::standard ? "banner" : "medium rectangle") +
               " failed to load: no network");
          it = banners_.erase(it);
          // erase() has already returned the following banner, so the step at the end of the loop
          // must be skipped.
          continue;
        }
        it->filled = true;
        info(std::string(it->size == BannerSize::standard ? "banner" : "medium rectangle") +
             " shown for " + placeholder_text(it->placement) + ": " + catalogue_[it->ad].id);
      }
    }
    ++it;
  }
  if (native_ && !native_->filled) {
    native_->loading_left -= seconds;
    if (native_->loading_left <= 0.0) {
      if (offline() || !native_->target) {
        // A native ad that cannot fill is dropped without a log line or an event.
        native_.reset();
      } else {
        native_->filled = true;
        info("native ad shown for " + placeholder_text(native_->placement) + ": " +
             catalogue_[native_->ad].id);
        native_ad_shown.raise();
      }
    }
  }
  // Covers ads that were filled earlier, and a target destroyed by a subscriber of the event just
  // above.
  if (native_ && !native_->target) native_.reset();  // its object is gone
  // Tested after the events above, so if a subscriber has just opened a full-screen ad, this tick
  // counts towards that ad and not towards play.
  if (!full_screen_) play_seconds_ += seconds;
  if (full_screen_) {
    full_screen_->elapsed += seconds;
    if (full_screen_->kind == FullScreenKind::rewarded_video &&
        full_screen_->elapsed >= settings_.rewarded_seconds && !full_screen_->watched) {
      // Reaching the end only marks the video as watched; it stays on screen until it is closed,
      // and the completion is delivered then. The flag also keeps the log line from repeating each
      // tick.
      full_screen_->watched = true;
      info("rewarded video watched to the end");
    }
  }
}

// The settings, the catalogue and shows_ are left alone. As shows_ goes on counting, a showing
// after a fresh start does not reuse an earlier serial, which the host compares to know what it
// has built.
void AdrixAds::reset() {
  initialized_ = false;
  consent_ = true;
  announce_ = false;
  interstitial_ = {};
  rewarded_ = {};
  banners_.clear();
  full_screen_.reset();
  native_.reset();
  last_shown_.clear();
  play_seconds_ = 0.0;
  last_interstitial_at_.reset();
  rotation_ = 0;
  host_.reset();
  initialization_succeeded.clear();
  interstitial_shown.clear();
  native_ad_shown.clear();
  native_ad_clicked.clear();
  rewarded_video_completed.clear();
}

}  // namespace ads
