#include "platform/ads/host.h"

#include <algorithm>

namespace ads {

namespace {

using engine::Object;

// Layout on the 1280 x 720 reference screen. The standard banner fills the strip the UI keeps
// free at the bottom of every screen; everything else the game draws is laid out above it.
constexpr glm::vec2 banner_size{640.0f, banner_strip};
constexpr glm::vec2 medium_size{300.0f, 250.0f};
// The resting size of the full-screen picture. update_full_screen scales from this constant, not
// from the current size, so the growth of a video does not compound from frame to frame.
constexpr glm::vec2 picture_size{768.0f, 432.0f};

const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 ink{0.08f, 0.09f, 0.12f, 1.0f};
const glm::vec4 badge{0.98f, 0.78f, 0.18f, 1.0f};

engine::UiRect* rect(Object& o, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset,
                     glm::vec2 size) {
  auto* r = o.add_component<engine::UiRect>();
  r->anchor = anchor;
  r->pivot = pivot;
  r->offset = offset;
  r->size = size;
  return r;
}

void stretch(Object& o) { o.add_component<engine::UiRect>()->stretch = true; }

// A click on the ad itself opens its store page: only a pointer does that, never the keyboard's
// focus (Enter meant for the game must not reach an ad).
engine::Button* ad_button(Object& o, AdrixAdsHost* host, const std::string& slot) {
  auto* b = o.add_component<engine::Button>();
  b->focusable = false;
  b->on_click.push_back({host, "Click", engine::Value::text(slot)});
  return b;
}

engine::Image* image(Object& o, glm::vec4 colour, const std::string& sprite = {}) {
  auto* i = o.add_component<engine::Image>();
  i->color = colour;
  i->sprite = sprite;
  return i;
}

engine::Text* text(Object& o, const std::string& s, int size, glm::vec4 colour,
                   const char* align = "center") {
  auto* t = o.add_component<engine::Text>();
  t->text = s;
  t->font_size = size;
  t->color = colour;
  t->alignment = align;
  return t;
}

// Scales the colour channels and leaves alpha alone, so a darkened background stays as opaque as
// it was: {0.2, 0.3, 0.5, 1} with k 0.6 gives {0.12, 0.18, 0.3, 1}.
glm::vec4 darker(glm::vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

bool AdrixAdsHost::is_host() const { return adrix().host() == this; }

void AdrixAdsHost::on_create() {
  if (!adrix().adopt(*this)) return;  // the SDK has its object already
  engine::runtime().scenes().keep_across_loads(object());
}

void AdrixAdsHost::on_destroy() {
  // The banners and full-screen ads are children and go with it; a native ad is elsewhere.
  if (native_obj_) native_obj_->destroy();
}

// Out of sight at once (this frame is drawn after the late frame steps), gone at its end.
void AdrixAdsHost::discard(Object* o) {
  if (!o) return;
  o->set_active(false);
  o->destroy();
}

// A null parent means the host's own object, which is how banners and full-screen ads come to live
// and die with the host.
Object* AdrixAdsHost::make(const std::string& name, Object* parent) {
  return engine::runtime().scenes().create_object(name, parent ? parent : &object());
}

engine::Object* AdrixAdsHost::banner_object(uint64_t view) const {
  auto it = banner_objects_.find(view);
  return it == banner_objects_.end() ? nullptr : it->second.get();
}

void AdrixAdsHost::on_late_frame() {
  if (!is_host()) return;
  // Unscaled time is needed because a full-screen ad sets the time scale to 0, and with scaled
  // time its own countdown would stand still. Ticking before sync lets an ad that fills in this
  // frame be drawn in this frame.
  adrix().tick(engine::runtime().time().unscaled_delta);
  sync();
}

void AdrixAdsHost::Click(std::string slot) { adrix().click(slot); }

void AdrixAdsHost::Close() { adrix().close_full_screen(); }

void AdrixAdsHost::sync() {
  AdrixAds& sdk = adrix();
  const auto& catalogue = sdk.catalogue();

  // Banners: one object per shown view, built once its ad has come.
  for (auto it = banner_objects_.begin(); it != banner_objects_.end();) {
    const ShownBanner* b = sdk.banner(it->first);
    if (!b || !b->filled || !it->second) {
      discard(it->second.get());
      it = banner_objects_.erase(it);
    } else {
      ++it;
    }
  }
  for (const ShownBanner& b : sdk.banners())
    if (b.filled && b.ad < catalogue.size() && !banner_objects_.count(b.view)) build_banner(b);

  // The full-screen ad.
  const auto& full = sdk.full_screen();
  if (full && full->ad < catalogue.size()) {
    if (built_serial_ != full->serial || !full_) {
      discard(full_.get());
      build_full_screen(*full);
    }
    update_full_screen(*full);
  } else if (full_) {
    discard(full_.get());
    full_.reset();
    built_serial_ = 0;
  }

  // A full-screen ad covers everything: no banner or native ad is drawn over it, nor takes a
  // click meant for it.
  const bool covered = full_.get() != nullptr;
  for (auto& [view, o] : banner_objects_)
    if (Object* b = o.get(); b && b->active_self() == covered) b->set_active(!covered);

  // The native ad, over its object.
  const auto& native = sdk.native();
  bool want_native = native && native->filled && native->target && native->ad < catalogue.size();
  if (want_native && (!native_obj_ || native_target_ != native->target)) {
    discard(native_obj_.get());
    build_native(*native);
  } else if (!want_native && native_obj_) {
    discard(native_obj_.get());
    native_obj_.reset();
  }
  if (Object* n = native_obj_.get(); n && n->active_self() == covered) n->set_active(!covered);
}

void AdrixAdsHost::build_banner(const ShownBanner& b) {
  const HouseAd& ad = adrix().catalogue()[b.ad];
  bool standard = b.size == BannerSize::standard;
  Object* root = make(standard ? "Banner" : "MediumRectangle", nullptr);
  if (standard) {
    // In the strip at the bottom of the screen.
    rect(*root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, banner_size)->screen_layer = true;
  } else {
    // Beside a centred panel (the panels leave the right edge's middle free for it), below the
    // HUD's top right column and above the driving controls.
    rect(*root, {1.0f, 0.5f}, {1.0f, 0.5f}, {-12.0f, 0.0f}, medium_size);
  }
  image(*root, ad.colour);
  ad_button(*root, this, "banner:" + std::to_string(b.view));

  if (standard) {
    Object* picture = make("Picture", root);
    rect(*picture, {0.0f, 0.5f}, {0.0f, 0.5f}, {6.0f, 0.0f}, {136.0f, 76.0f});
    image(*picture, white, ad.picture);
    Object* headline = make("Headline", root);
    rect(*headline, {0.0f, 0.0f}, {0.0f, 0.0f}, {156.0f, 6.0f}, {300.0f, 42.0f});
    text(*headline, ad.headline, 30, white, "left");
    Object* line = make("Line", root);
    rect(*line, {0.0f, 0.0f}, {0.0f, 0.0f}, {156.0f, 46.0f}, {320.0f, 36.0f});
    text(*line, ad.line, 23, darker(white, 0.9f), "left");
    Object* action = make("Action", root);
    rect(*action, {1.0f, 0.5f}, {1.0f, 0.5f}, {-12.0f, 0.0f}, {150.0f, 56.0f});
    image(*action, white, "rounded.9.png");
    text(*action, ad.action, 23, darker(ad.colour, 0.6f));
  } else {
    Object* picture = make("Picture", root);
    rect(*picture, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 8.0f}, {284.0f, 150.0f});
    image(*picture, white, ad.picture);
    Object* headline = make("Headline", root);
    rect(*headline, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 162.0f}, {284.0f, 34.0f});
    text(*headline, ad.headline, 26, white);
    Object* action = make("Action", root);
    rect(*action, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -6.0f}, {220.0f, 42.0f});
    image(*action, white, "rounded.9.png");
    text(*action, ad.action, 26, darker(ad.colour, 0.6f));
  }
  Object* mark = make("AdMark", root);
  rect(*mark, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {46.0f, 30.0f});
  image(*mark, badge);
  text(*mark, "Ad", 26, ink);
  banner_objects_[b.view] = root;
}

void AdrixAdsHost::build_full_screen(const ShownFullScreen& f) {
  const HouseAd& ad = adrix().catalogue()[f.ad];
  bool rewarded = f.kind == FullScreenKind::rewarded_video;
  Object* root = make(rewarded ? "RewardedVideo" : "Interstitial", nullptr);
  stretch(*root);
  root->get_component<engine::UiRect>()->screen_layer = true;  // the whole screen, strip too
  // Covers the game: takes every click and the Escape key until the close button is up.
  image(*root, darker(ad.colour, 0.35f));
  root->add_component<engine::Button>();
  root->set_tag("EscapeButton");

  Object* picture = make("Picture", root);
  rect(*picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -60.0f}, picture_size);
  image(*picture, white, ad.picture);
  ad_button(*picture, this, "full");

  Object* headline = make("Headline", root);
  rect(*headline, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 166.0f}, {900.0f, 56.0f});
  text(*headline, ad.headline, 44, white);
  Object* line = make("Line", root);
  rect(*line, {0.5f, 0.5f}, {0.5f, 0.0f}, {0.0f, 220.0f}, {900.0f, 34.0f});
  text(*line, ad.line, 24, darker(white, 0.85f));
  Object* action = make("Action", root);
  rect(*action, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -16.0f}, {320.0f, 88.0f});
  image(*action, ad.colour, "rounded.9.png");
  text(*action, ad.action, 32, white);
  ad_button(*action, this, "full");

  Object* mark = make("AdMark", root);
  rect(*mark, {0.0f, 0.0f}, {0.0f, 0.0f}, {16.0f, 16.0f}, {52.0f, 32.0f});
  image(*mark, badge);
  text(*mark, "Ad", 24, ink);

  Object* countdown = make("Countdown", root);
  rect(*countdown, {1.0f, 0.0f}, {1.0f, 0.0f}, {-112.0f, 32.0f}, {360.0f, 48.0f});
  text(*countdown, "", 26, white, "right");
  countdown_ = countdown;

  if (rewarded) {
    Object* track = make("Progress", root);
    rect(*track, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -100.0f}, {768.0f, 10.0f});
    image(*track, glm::vec4(1.0f, 1.0f, 1.0f, 0.25f));
    Object* bar = make("Bar", track);
    stretch(*bar);
    auto* bi = image(*bar, badge);
    bi->fill_method = "horizontal";
    bi->set_fill_amount(0.0f);
    progress_ = bar;
  } else {
    progress_.reset();
  }

  Object* close = make("Close", root);
  // Large enough for a finger on a phone.
  rect(*close, {1.0f, 0.0f}, {1.0f, 0.0f}, {-12.0f, 12.0f}, {88.0f, 88.0f});
  image(*close, glm::vec4(0.0f, 0.0f, 0.0f, 0.6f), "circle.png");
  text(*close, "X", 40, white);
  auto* cb = close->add_component<engine::Button>();
  cb->on_click.push_back({this, "Close", engine::Value::none()});
  close->set_tag("EscapeButton");
  close_ = close;

  full_ = root;
  built_serial_ = f.serial;
}

void AdrixAdsHost::update_full_screen(const ShownFullScreen& f) {
  AdrixAds& sdk = adrix();
  bool rewarded = f.kind == FullScreenKind::rewarded_video;
  if (Object* c = close_.get()) {
    // Follows the SDK's rule every frame: a rewarded video can be closed from the start, an
    // interstitial only after its waiting time. The state is set only when it changes.
    bool up = sdk.can_close();
    if (c->active_self() != up) c->set_active(up);
  }
  if (Object* t = countdown_.get()) {
    std::string s;
    if (rewarded) {
      // The text for a video changes once it is watched, but the ad stays up until the player
      // closes it. For an interstitial the text becomes empty as soon as the close button is up.
      s = f.watched ? "reward earned: close to collect"
                    : "reward in " + std::to_string(sdk.seconds_left()) + " s";
    } else if (!sdk.can_close()) {
      s = "close in " + std::to_string(sdk.seconds_left()) + " s";
    }
    if (auto* tc = t->get_component<engine::Text>()) tc->text = s;
  }
  if (Object* p = progress_.get()) {
    double total = sdk.settings().rewarded_seconds;
    // A play time of zero or less counts as complete, which avoids a division by zero. With 10
    // seconds in total and 2.5 elapsed the amount is 0.25, so the picture is drawn at 1.02 times
    // its size, about 783 by 441; at the end the factor is 1.08.
    float amount = total > 0.0 ? std::min(1.0f, static_cast<float>(f.elapsed / total)) : 1.0f;
    if (auto* img = p->get_component<engine::Image>()) img->set_fill_amount(amount);
    // The video: its picture drifts closer as it plays.
    if (Object* pic = full_ ? full_->find_child("Picture") : nullptr)
      if (auto* r = pic->get_component<engine::UiRect>())
        r->size = picture_size * (1.0f + 0.08f * amount);
  }
}

void AdrixAdsHost::build_native(const ShownNative& n) {
  const HouseAd& ad = adrix().catalogue()[n.ad];
  Object* root = engine::runtime().scenes().create_object("AdrixNativeAd", n.target.get());
  stretch(*root);
  image(*root, ad.colour);
  ad_button(*root, this, "native");
  Object* picture = make("Picture", root);
  rect(*picture, {0.0f, 0.5f}, {0.0f, 0.5f}, {4.0f, 0.0f}, {96.0f, 60.0f});
  image(*picture, white, ad.picture);
  Object* headline = make("Headline", root);
  rect(*headline, {0.0f, 0.5f}, {0.0f, 0.5f}, {108.0f, 0.0f}, {260.0f, 40.0f});
  text(*headline, ad.headline, 26, white, "left");
  Object* mark = make("AdMark", root);
  rect(*mark, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {44.0f, 30.0f});
  image(*mark, badge);
  text(*mark, "Ad", 26, ink);
  native_obj_ = root;
  native_target_ = n.target;
}

// The buttons name their handlers by text, so these strings must stay equal to the ones put into
// on_click above.
ENGINE_REGISTER_COMPONENT(AdrixAdsHost, t) {
  t.op("Click", &AdrixAdsHost::Click).op("Close", &AdrixAdsHost::Close);
}

}  // namespace ads
