#pragma once
// The consent parts of the front end: the first scene (splash and consent screen, position 0 of
// the build list) and the menu's privacy panel.

#include <string>

#include "tools/scenegen/objects.h"

namespace scenegen::consent {

// The name of the first scene.
inline constexpr const char* FirstScene = "Splash";

// The menu's privacy panel "/Canvas/PrivacyPanel": the deciphered notice, scrolled a few lines
// at a time, the consent status, agree and withdraw buttons, and a back button that opens
// `back_to`. `menu` is the menu handler ("/MenuManager:MainMenuHandler") for the click sounds.
J privacy_panel(const std::string& menu, const std::string& back_to);
// The object whose (disabled) consent controller the privacy panel's buttons call.
J privacy_consent_object();

}  // namespace scenegen::consent
