// The game's screens at every phone shape with every ad slot shown: every panel of every scene,
// at 16:9, 19.5:9, 20:9 and 4:3 (and the 844 x 390 of a phone's browser held sideways). No ad
// rectangle may cover a control or a text of the game; every control is on top where it is
// drawn, so a press at its drawn centre reaches it; an interstitial covers the whole screen with
// nothing drawn over it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>

#include "platform/ads/host.h"
#include "platform/ads/mediation.h"
#include "services/HouseAds.h"
#include "tests/engine/fixture.h"

namespace {

using engine::Object;
using engine::UiRect;

struct Shape {
  const char* name;
  glm::vec2 screen;
};
const Shape kShapes[] = {{"16:9", {1280, 720}},
                         {"19.5:9", {1560, 720}},
                         {"20:9", {1600, 720}},
                         {"4:3", {960, 720}},
                         {"844x390", {844, 390}}};

bool overlap(const UiRect::Box& a, const UiRect::Box& b) {
  return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
         std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
}

bool under(const Object& o, const Object& root) {
  for (const Object* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// What takes pointers, in drawing order (depth first, the scene's roots before the persistent
// ones), as the renderer lists it.
struct Target {
  const Object* object;
  engine::Button* button;  // nullptr for a slider
};

class UiLayout : public EngineTest {
 protected:
  float smallest_control = 1e9f, smallest_text = 1e9f;
  std::string smallest_control_at, smallest_text_at;
  std::map<std::string, float> small_controls, small_texts;
  void SetUp() override {
    EngineTest::SetUp();
    use_game_data_with_ground();
    ads::Settings s;
    s.network = ads::Network::test;
    ads::adrix().configure(s, loadspot::HouseAds::Catalogue());
    rt().prefs().set_int("ConsentAd", 0);
  }

  void visit(const Object& o, const std::function<void(const Object&)>& f) {
    if (!o.active_in_scene()) return;
    f(o);
    for (const auto& c : o.children()) visit(*c, f);
  }
  void each_drawn(const std::function<void(const Object&)>& f) {
    for (Object* root : rt().scenes().roots()) visit(*root, f);
  }
  std::vector<Target> targets() {
    std::vector<Target> out;
    each_drawn([&](const Object& o) {
      auto* b = o.get_component<engine::Button>();
      if (b && b->enabled()) out.push_back({&o, b});
      auto* s = o.get_component<engine::Slider>();
      if (s && s->enabled()) out.push_back({&o, nullptr});
    });
    return out;
  }
  // The game's controls and texts (not the ads').
  std::vector<const Object*> game_items(const Object* host) {
    std::vector<const Object*> out;
    each_drawn([&](const Object& o) {
      if (host && under(o, *host)) return;
      if (o.name() == "AdrixNativeAd") return;
      auto* b = o.get_component<engine::Button>();
      auto* s = o.get_component<engine::Slider>();
      auto* t = o.get_component<engine::Text>();
      bool control = (b && b->enabled() && b->interactable && !b->on_click.empty()) ||
                     (s && s->enabled());
      bool text = t && t->enabled() && !t->text.empty() && t->color.a > 0.05f;
      if (control || text) out.push_back(&o);
    });
    return out;
  }

  // The panels of the loaded scene: objects laid over the whole canvas (or a panel) that start
  // hidden.
  std::vector<Object*> panels() {
    std::vector<Object*> out;
    std::function<void(Object&, int)> walk = [&](Object& o, int depth) {
      auto* r = o.get_component<UiRect>();
      (void)r;
      if (!o.active_self() && whole(o) && depth <= 2) out.push_back(&o);
      for (const auto& c : o.children()) walk(*c, depth + 1);
    };
    for (const auto& root : rt().scenes().active()->roots()) walk(*root, 0);
    return out;
  }
  // Laid over its whole parent, or the whole reference screen.
  static bool whole(const Object& o) {
    const auto* r = o.get_component<UiRect>();
    return r && (r->stretch || (r->size.x >= UiRect::reference_width &&
                                r->size.y >= UiRect::reference_height));
  }
  // The medium rectangle comes with the panels that ask for it.
  static bool wants_medium(const Object& o) {
    for (const auto& c : o.components())
      if (c->type().name == "PanelAd" || c->type().name == "AppExitAd") return true;
    return false;
  }
  // Shows `panel` (with its parents) and hides the panels beside it, as opening it does.
  void open(Object& panel) {
    for (Object* p = &panel; p; p = p->parent()) {
      p->set_active(true);
      if (!p->parent()) break;
      for (const auto& sibling : p->parent()->children())
        if (sibling.get() != p && whole(*sibling) && sibling->name() != "Background" &&
            sibling->name() != "Splash")
          sibling->set_active(false);
    }
  }

  // Every finding of one screen of the scene, at every shape.
  void check_screen(const std::string& where, std::vector<std::string>& findings) {
    ads::AdrixAds& sdk = ads::adrix();
    const Object* host = sdk.host() ? &sdk.host()->object() : nullptr;
    std::vector<const Object*> ad_roots;
    for (const auto& b : sdk.banners())
      if (const Object* o = sdk.host()->banner_object(b.view)) ad_roots.push_back(o);
    const auto items = game_items(host);
    const auto all = targets();
    // Sizes on a phone held sideways (844 x 390 CSS pixels): what a finger presses, what is read.
    const glm::vec2 phone{844, 390};
    for (const Object* item : game_items(nullptr)) {  // the ads' own too
      const UiRect::Box b = UiRect::screen_box(*item, phone);
      auto* button = item->get_component<engine::Button>();
      if ((button && !button->on_click.empty()) || item->get_component<engine::Slider>()) {
        const float side = std::min(b.max.x - b.min.x, b.max.y - b.min.y);
        if (side < 44.0f) small_controls[item->path()] = side;
        if (side < smallest_control) {
          smallest_control = side;
          smallest_control_at = where + ": " + item->path();
        }
      }
      if (auto* t = item->get_component<engine::Text>()) {
        const float px = static_cast<float>(t->font_size) * UiRect::scale_of(*item, phone);
        if (px < 12.0f) small_texts[item->path()] = px;
        if (px < smallest_text) {
          smallest_text = px;
          smallest_text_at = where + ": " + item->path();
        }
      }
    }
    for (const Shape& shape : kShapes) {
      for (const Object* ad : ad_roots) {
        const UiRect::Box a = UiRect::screen_box(*ad, shape.screen);
        for (const Object* item : items)
          if (overlap(a, UiRect::screen_box(*item, shape.screen)))
            findings.push_back(where + " at " + shape.name + ": the " + ad->name() + " covers " +
                               item->path());
      }
      // A press at a control's drawn centre reaches that control (above the topmost blocker
      // over the whole screen: an open panel puts what is under it out of reach on purpose).
      std::size_t first = 0;
      for (std::size_t k = 0; k < all.size(); ++k) {
        engine::Button* b = all[k].button;
        if (!b || !b->on_click.empty()) continue;
        UiRect::Box box = UiRect::screen_box(*all[k].object, shape.screen);
        glm::vec2 d = box.max - box.min;
        if (d.x * d.y >= 0.8f * shape.screen.x * shape.screen.y) first = k + 1;
      }
      for (std::size_t k = first; k < all.size(); ++k) {
        engine::Button* b = all[k].button;
        if (host && under(*all[k].object, *host)) continue;
        if (b && (b->on_click.empty() || !b->interactable)) continue;
        const UiRect::Box box = UiRect::screen_box(*all[k].object, shape.screen);
        const glm::vec2 c = (box.min + box.max) * 0.5f;
        if (c.x < 0 || c.y < 0 || c.x > shape.screen.x || c.y > shape.screen.y) {
          findings.push_back(where + " at " + shape.name + ": " + all[k].object->path() +
                             " is off the screen");
          continue;
        }
        for (std::size_t j = all.size(); j-- > k + 1;) {
          const Target& t = all[j];
          if (t.button && !t.button->interactable) continue;
          if (UiRect::screen_box(*t.object, shape.screen).contains(c)) {
            findings.push_back(where + " at " + shape.name + ": a press at the centre of " +
                               all[k].object->path() + " reaches " + t.object->path());
            break;
          }
        }
      }
    }
  }
};

TEST_F(UiLayout, NoAdCoversTheGameAndEveryControlTakesPressesWhereItIsDrawn) {
  std::vector<std::string> findings;
  int screens = 0;
  const std::vector<std::string> scenes = rt().scenes().build_list();
  for (const std::string& scene : scenes) {
    rt().reset();
    use_game_data_with_ground();
    rt().prefs().set_int("ConsentAd", 0);
    rt().scenes().load_now(scene);
    frames(3);
    ads::AdrixAds& sdk = ads::adrix();
    sdk.initialize(true);
    ads::BannerView banner(ads::BannerSize::standard), medium(ads::BannerSize::medium_rectangle);
    std::vector<Object*> list = panels();
    // The scene as it starts, then each panel opened.
    for (std::size_t k = 0; k <= list.size(); ++k) {
      if (k > 0) open(*list[k - 1]);
      sdk.show_banner(ads::PlaceholderName::MainMenu, banner);
      if (k > 0 && wants_medium(*list[k - 1]))
        sdk.show_banner(ads::PlaceholderName::OnPause, medium);
      else
        sdk.hide_banner(medium);
      sdk.host()->sync();
      check_screen(scene + (k ? " " + list[k - 1]->path() : std::string(" as it starts")), findings);
      ++screens;
    }
    // An interstitial over the last screen: the whole screen, nothing drawn after it.
    sdk.load_interstitial();
    sdk.show_interstitial(ads::PlaceholderName::OnSuccess);
    sdk.host()->sync();
    const Object* full = sdk.host()->full_screen_object();
    ASSERT_NE(full, nullptr);
    for (const Shape& shape : kShapes) {
      UiRect::Box b = UiRect::screen_box(*full, shape.screen);
      EXPECT_TRUE(b.min == glm::vec2(0, 0) && b.max == shape.screen) << scene << " " << shape.name;
    }
    bool after = false;
    each_drawn([&](const Object& o) {
      if (&o == full) after = true;
      if (!after || under(o, *full)) return;
      if (o.get_component<engine::Image>() || o.get_component<engine::Text>() ||
          o.get_component<engine::Button>())
        findings.push_back(scene + ": " + o.path() + " is drawn over the interstitial");
    });
    rt().frame(4.0f);
    sdk.close_full_screen();
  }
  std::printf("%d screens at %zu shapes: %zu findings\n", screens, std::size(kShapes),
              findings.size());
  std::printf("at 844x390 CSS px: smallest control %.1f px (%s), smallest text %.1f px (%s)\n",
              smallest_control, smallest_control_at.c_str(), smallest_text, smallest_text_at.c_str());
  std::ostringstream all;
  for (const auto& f : findings) all << f << "\n";
  EXPECT_TRUE(findings.empty()) << all.str();
  // A finger's control at least 44 x 44 CSS pixels, a text at least 12 high.
  std::ostringstream small;
  for (const auto& [path, side] : small_controls) small << "control " << path << ": " << side << " px\n";
  for (const auto& [path, px] : small_texts) small << "text " << path << ": " << px << " px\n";
  EXPECT_TRUE(small_controls.empty() && small_texts.empty()) << small.str();
}

}  // namespace

namespace {

// The consent screen at a phone's 844 x 390: the invisible tick box lies over the box and the
// label the picture draws (the picture keeps its shape, so they meet at every shape of screen).
TEST_F(UiLayout, TheConsentTickBoxIsWhereThePictureDrawsIt) {
  rt().scenes().load_now("Splash");
  frames(2);
  Object* untick = rt().scenes().find("/Canvas/ConsentUntick");
  ASSERT_NE(untick, nullptr);
  untick->set_active(true);
  Object* tick = rt().scenes().find("/Canvas/ConsentUntick/TickBox");
  ASSERT_NE(tick, nullptr);
  for (const Shape& shape : kShapes) {
    const UiRect::Box picture = UiRect::screen_box(*untick, shape.screen);
    const glm::vec2 size = picture.max - picture.min;
    EXPECT_NEAR(size.x / size.y, 16.0f / 9.0f, 0.01f) << shape.name;
    // The drawn box: 240..296 across, 516..572 down, on the 1280 x 720 picture.
    const glm::vec2 k = size / glm::vec2(1280.0f, 720.0f);
    const UiRect::Box drawn{picture.min + glm::vec2(240, 516) * k, picture.min + glm::vec2(296, 572) * k};
    const UiRect::Box button = UiRect::screen_box(*tick, shape.screen);
    EXPECT_TRUE(button.contains(drawn.min) && button.contains(drawn.max))
        << shape.name << ": box drawn at x " << drawn.min.x << "-" << drawn.max.x << ", taps at "
        << button.min.x << "-" << button.max.x;
    // ... and the label after it ("I have read this and agree", 30 px, from x 320).
    EXPECT_TRUE(button.contains(picture.min + glm::vec2(700, 540) * k)) << shape.name;
  }
}

}  // namespace
