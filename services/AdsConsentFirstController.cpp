/*
 * Runs the start-up sequence as routines started by name, with on_start branching on the stored
 * consent. Each picture routine builds a PictureLoad from the path its starter has just set, waits
 * frame by frame until it is done and applies it to its object. With consent stored, the wait for
 * the menu begins at once; otherwise it begins in On_consentokbutton.
 */
#include "services/AdsConsentFirstController.h"

#include "core/PrefKeys.h"
#include "core/SceneCatalogue.h"
#include "services/ShippedFiles.h"

namespace loadspot {

namespace {

void set_shown(const engine::ObjectRef& ref, bool shown) {
  if (engine::Object* o = ref.get()) o->set_active(shown);
}

// The default of 0 makes a player with no stored value count as not having consented.
int32_t consent() { return engine::runtime().prefs().get_int(PrefKeys::ConsentAd, 0); }

}  // namespace

void AdsConsentFirstController::on_start() {
  if (consent() != 0) {
    set_shown(consentad_untickpanel, false);
    UserSplashScreen();
    start_routine("WaitForMainMenu");
  } else {
    UserSplashScreen();
    Consent1Load();
    Consent2Load();
  }
}

void AdsConsentFirstController::UserSplashScreen() {
  imagePath2 = ShippedFiles::url(ShippedFiles::UserSplash);
  start_routine("UserSplashScreen_Image");
}

void AdsConsentFirstController::Consent1Load() {
  // The splash stays hidden from here until On_consentokbutton shows it again.
  set_shown(UserSplash, false);
  imagePath1 = ShippedFiles::url(ShippedFiles::ConsentS1);
  start_routine("loadConsent1_Image");
}

void AdsConsentFirstController::Consent2Load() {
  // The splash uses this same field, and on a first run on_start makes both calls in a row, so the
  // splash routine must have read its path before this line replaces it.
  imagePath2 = ShippedFiles::url(ShippedFiles::ConsentS2);
  start_routine("loadConsent2_Image");
}

engine::Routine AdsConsentFirstController::UserSplashScreen_Image() {
  PictureLoad load(imagePath2);
  while (!load.done()) co_await engine::next_frame();
  load.apply(UserSplash.get());
}

engine::Routine AdsConsentFirstController::loadConsent1_Image() {
  PictureLoad load(imagePath1);
  while (!load.done()) co_await engine::next_frame();
  engine::Object* panel = consentad_untickpanel.get();
  // Consent is read again below, because a value stored while the picture was loading must keep
  // the panel from coming up afterwards.
  const bool shown = load.apply(panel);
  // Without its picture the consent screen still shows, with the scene's own picture: a first
  // run must be able to reach the menu.
  if ((shown || load.failed()) && consent() == 0) set_shown(consentad_untickpanel, true);
}

engine::Routine AdsConsentFirstController::loadConsent2_Image() {
  PictureLoad load(imagePath2);
  while (!load.done()) co_await engine::next_frame();
  load.apply(consenttad_tickpanel.get());
}

engine::Routine AdsConsentFirstController::WaitForMainMenu() {
  co_await engine::wait_seconds(MenuDelay);
  engine::runtime().scenes().load(SceneCatalogue::MainPosition);
}

// Only the panels are swapped; the tick itself is not stored, and consent is written on OK.
void AdsConsentFirstController::On_tickbutton() {
  set_shown(consenttad_tickpanel, true);
  set_shown(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
  set_shown(consenttad_tickpanel, false);
  set_shown(consentad_untickpanel, true);
}

void AdsConsentFirstController::On_consentokbutton() {
  // Brings the splash back to fill the wait for the menu, with both consent panels put away.
  set_shown(UserSplash, true);
  set_shown(consentad_untickpanel, false);
  set_shown(consenttad_tickpanel, false);
  engine::runtime().prefs().set_int(PrefKeys::ConsentAd, 1);
  start_routine("WaitForMainMenu");
}

// Only the stored value changes. No panel opens now; the consent screen returns the next time
// on_start runs and reads 0.
void AdsConsentFirstController::On_withdraw() {
  engine::runtime().prefs().set_int(PrefKeys::ConsentAd, 0);
}

// Stores consent as On_consentokbutton does, but touches no panel and starts no wait for the menu.
void AdsConsentFirstController::On_consentokMainbutton() {
  engine::runtime().prefs().set_int(PrefKeys::ConsentAd, 1);
}

ENGINE_REGISTER_COMPONENT(AdsConsentFirstController, t) {
  // The routine names below are the strings given to start_routine, so the two must change
  // together.
  t.field("consentad_untickpanel", &AdsConsentFirstController::consentad_untickpanel)
      .field("consenttad_tickpanel", &AdsConsentFirstController::consenttad_tickpanel)
      .field("UserSplash", &AdsConsentFirstController::UserSplash)
      .op("On_tickbutton", &AdsConsentFirstController::On_tickbutton)
      .op("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton)
      .op("On_consentokbutton", &AdsConsentFirstController::On_consentokbutton)
      .op("On_withdraw", &AdsConsentFirstController::On_withdraw)
      .op("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton)
      .op("UserSplashScreen", &AdsConsentFirstController::UserSplashScreen)
      .op("Consent1Load", &AdsConsentFirstController::Consent1Load)
      .op("Consent2Load", &AdsConsentFirstController::Consent2Load)
      .routine("UserSplashScreen_Image", &AdsConsentFirstController::UserSplashScreen_Image)
      .routine("loadConsent1_Image", &AdsConsentFirstController::loadConsent1_Image)
      .routine("loadConsent2_Image", &AdsConsentFirstController::loadConsent2_Image)
      .routine("WaitForMainMenu", &AdsConsentFirstController::WaitForMainMenu);
}

}  // namespace loadspot
