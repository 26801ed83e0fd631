#pragma once
// The first scene's splash and consent screen. Until the player has consented once ("ConsentAd"
// not 0), the consent screen is shown over the splash once its picture has loaded; ticking the
// box swaps the two consent pictures, OK stores the consent and, 6 s later, the menu (position 1
// of the build list) loads. On later runs the splash shows and the menu follows 6 s after the
// start.

#include <string>

#include "platform/engine/engine.h"

namespace loadspot {

class AdsConsentFirstController : public engine::Component {
  ENGINE_COMPONENT(AdsConsentFirstController)
 public:
  static constexpr double MenuDelay = 6.0;

  engine::ObjectRef consentad_untickpanel;
  engine::ObjectRef consenttad_tickpanel;
  engine::ObjectRef UserSplash;

  void on_start() override;

  void On_tickbutton();
  void On_Untickbutton();
  void On_consentokbutton();
  void On_withdraw();
  void On_consentokMainbutton();

  void UserSplashScreen();
  void Consent1Load();
  void Consent2Load();

  engine::Routine UserSplashScreen_Image();
  engine::Routine loadConsent1_Image();
  engine::Routine loadConsent2_Image();
  engine::Routine WaitForMainMenu();

 private:
  std::string imagePath1;
  std::string imagePath2;
};

}  // namespace loadspot
