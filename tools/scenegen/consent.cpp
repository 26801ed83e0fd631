// The first scene "Splash": the splash picture, the consent screen in two states (box not
// ticked, box ticked; OK on the ticked one) over it, the full privacy notice that opens from
// it, the per-game prefix of the shipped files, and the analytics start-up check. The pictures
// come from assets/shipped/loadspot/ (drawn by tools/assets/shipped_pictures, which also writes the half-size
// copies in assets/textures that the scene shows of its own); the tick-box buttons sit where
// tools/assets/shipped_pictures draws the box. Also the menu's privacy panel (consent.h).

#include "tools/scenegen/consent.h"

#include <utility>

#include "tools/scenegen/ads.h"
#include "tools/scenegen/scenegen.h"
#include "tools/scenegen/ui.h"

namespace scenegen::consent {

namespace {

namespace ui = scenegen::ui;

const std::string kController = "/Consent:AdsConsentFirstController";
J night() { return rgba(0.07, 0.11, 0.19); }
J clear() { return rgba(1, 1, 1, 0); }

// A picture of the 1280 x 720 reference, as large as the screen's shape lets it be, centred
// (never stretched: the buttons over what it draws stay on it at every shape of screen): the
// scene's own copy until the shipped one has loaded.
J picture(const std::string& name, const std::string& sprite) {
  J o = ui::element(name, ui::rect(1280, 720));
  J image = ui::image(ui::white());
  image["sprite"] = sprite;
  return add(o, std::move(image));
}

// An invisible button over the tick box the consent pictures draw (240, 516, 56 x 56 on the
// 1280 x 720 picture) and the label beside it ("I have read this and agree"), a little larger
// for fingers: a tap on the label ticks the box too.
J tick_box(const std::string& op) {
  J b = ui::element("TickBox", ui::rect(620, 96, 0, 0, 220, 488, 0, 0));
  add(b, ui::image(clear()));
  return add(b, J{{"type", "Button"}, {"on_click", list({call(kController, op)})}});
}

J grey() { return rgba(0.35, 0.37, 0.42); }

// A scroll button's calls: the menu's click sound first, where there is one.
J with_sound(const std::string& sound_target, J call_) {
  if (sound_target.empty()) return list({std::move(call_)});
  return list({call(sound_target, "buttonaudio2"), std::move(call_)});
}

// The deciphered notice on panel `pp`: a title, the whole text in a field that is not drawn
// (Privacy_PolicyUIText fills it), and a view of 13 lines of it with buttons that scroll.
void notice_view(J& p, const std::string& pp, const std::string& title,
                 const std::string& sound_target) {
  child(p, ui::label("Title", ui::rect(900, 80, 0.5, 0.08), title, 52));
  J box = ui::element("Box", ui::rect(1080, 420, 0.5, 0.47, -40, 0));
  add(box, ui::plate(rgba(0.04, 0.06, 0.11, 0.85)));
  child(p, std::move(box));
  J source = ui::element("Notice", ui::rect(10, 10, 0, 0));
  add(source, ui::text("", 20, rgba(0, 0, 0, 0)));
  add(source, J{{"type", "Privacy_PolicyUIText"}, {"privacyUI", list({pp + "/Notice:Text"})}});
  child(p, std::move(source));
  J view = ui::element("View", ui::rect(1040, 400, 0.5, 0.47, -40, 0));
  add(view, ui::text("", ui::kSmallestText, ui::white(), "left"));
  add(view, J{{"type", "PrivacyTextScroll"},
              {"Source", pp + "/Notice:Text"},
              {"View", pp + "/View:Text"},
              {"Lines", 12},
              {"CharsPerLine", 70},
              {"Step", 6}});
  child(p, std::move(view));
  child(p, ui::button("UpButton", ui::rect(ui::kFinger, 120, 0.5, 0.47, 555, -75), "▲", grey(),
                      with_sound(sound_target, call(pp + "/View:PrivacyTextScroll", "ScrollUp")), 40));
  child(p, ui::button("DownButton", ui::rect(ui::kFinger, 120, 0.5, 0.47, 555, 75), "▼", grey(),
                      with_sound(sound_target, call(pp + "/View:PrivacyTextScroll", "ScrollDown")),
                      40));
}

// The full notice over the consent screen, opened from it and closed again.
J notice_panel() {
  const std::string np = "/Canvas/NoticePanel";
  J p = ui::panel("NoticePanel", night());
  add(p, ui::touch_blocker());  // what is under it takes no touch, and no focus either
  notice_view(p, np, "PRIVACY NOTICE", "");
  return child(p, ui::on_escape(ui::button("CloseButton", ui::rect(200, ui::kFinger, 0, 1, 130, -64), "CLOSE",
                                           grey(), list({call("/Consent:NoticePanelSwitch", "Hide")}),
                                           30)));
}

// The button on the consent screens that opens the full notice, under the tick box.
J notice_button() {
  return ui::button("NoticeButton", ui::rect(250, ui::kFinger, 0, 0, 650, 586, 0, 0), "FULL NOTICE", grey(),
                    list({call("/Consent:NoticePanelSwitch", "Show")}), ui::kSmallestText);
}

J first_scene() {
  J camera = named("Main Camera");
  add(camera, J{{"type", "Camera"}, {"background", vec3(0.07, 0.11, 0.19)}});

  J id = named("GameId");
  add(id, J{{"type", "GameId"}, {"gameid", "loadspot/"}});

  J canvas = ui::element("Canvas", ui::stretch());
  J background = ui::element("Background", ui::stretch());
  child(canvas, add(background, ui::image(night())));
  child(canvas, picture("Splash", "splash.png"));

  J untick = picture("ConsentUntick", "consent_unticked.png");
  hide(untick);
  child(untick, tick_box("On_tickbutton"));
  child(untick, notice_button());
  child(canvas, std::move(untick));

  J tick = picture("ConsentTick", "consent_ticked.png");
  hide(tick);
  child(tick, tick_box("On_Untickbutton"));
  child(tick, notice_button());
  child(tick, ui::button("OKButton", ui::rect(180, ui::kFinger, 0, 0, 916, 586, 0, 0), "OK",
                         rgba(0.16, 0.62, 0.33), list({call(kController, "On_consentokbutton")}),
                         34));
  child(canvas, std::move(tick));
  child(canvas, notice_panel());

  J consent = named("Consent");
  add(consent, J{{"type", "AdsConsentFirstController"},
                 {"consentad_untickpanel", "/Canvas/ConsentUntick"},
                 {"consenttad_tickpanel", "/Canvas/ConsentTick"},
                 {"UserSplash", "/Canvas/Splash"}});
  add(consent, J{{"type", "NoticePanelSwitch"}, {"Panel", "/Canvas/NoticePanel"}});
  J beacon = named("Analytics");
  add(beacon, J{{"type", "BeaconInitial"}});
  // The ad SDK's object: made here, at start-up, it lives through every scene load.
  return {{"name", FirstScene},
          {"objects", list({camera, id, canvas, consent, beacon, ad::sdk_object(), ui::sounds_manager()})}};
}

}  // namespace

J privacy_panel(const std::string& menu, const std::string& back_to) {
  const std::string pp = "/Canvas/PrivacyPanel";
  J p = named("PrivacyPanel");
  hide(p);
  add(p, ui::stretch());
  notice_view(p, pp, "PRIVACY", menu);
  J status = ui::element("Status", ui::rect(1080, 40, 0.5, 0.79, -40, 0));
  add(status, ui::text("", 24, rgba(1.0, 0.82, 0.2)));
  add(status, J{{"type", "ConsentStatusText"}, {"Target", pp + "/Status:Text"}});
  child(p, std::move(status));
  const std::string consent = "/PrivacyConsent:AdsConsentFirstController";
  child(p, ui::button("AgreeButton", ui::rect(300, ui::kFinger, 0.5, 1, 60, -64), "I AGREE",
                      rgba(0.16, 0.62, 0.33),
                      list({call(menu, "buttonaudio2"), call(consent, "On_consentokMainbutton")}), 28));
  child(p, ui::button("WithdrawButton", ui::rect(300, ui::kFinger, 0.5, 1, 390, -64), "WITHDRAW",
                      rgba(0.8, 0.25, 0.2),
                      list({call(menu, "buttonaudio2"), call(consent, "On_withdraw")}), 28));
  J back = ui::button("BackButton", ui::rect(200, ui::kFinger, 0, 1, 130, -64), "BACK", grey(),
                      list({call(menu, "buttonaudio2"), call(pp + "/Notice:Privacy_PolicyUIText", "PrivacyEnd"),
                            call(pp + "/BackButton:PanelButton", "Open")}),
                      30);
  add(back, J{{"type", "PanelButton"}, {"Menu", "/MenuManager"}, {"Panel", back_to}});
  return child(p, ui::on_escape(std::move(back)));
}

J privacy_consent_object() {
  // Disabled: it never starts (no splash, no move to the menu); its buttons only store the
  // player's answer.
  J o = named("PrivacyConsent");
  return add(o, J{{"type", "AdsConsentFirstController"}, {"enabled", false}});
}

namespace {
void generate(const std::filesystem::path& out) {
  scenegen::write_compact_json(out / "scenes" / (std::string(FirstScene) + ".json"), first_scene());
}
const scenegen::Register reg("consent", generate);
}  // namespace

}  // namespace scenegen::consent
