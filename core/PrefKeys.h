#pragma once
// Every preference key the game reads or writes. Keys are case-sensitive; the texts are what
// stored progress files hold, so they never change.

namespace loadspot {

struct PrefKeys {
  // Where the store lives: this folder under the user's data folder, unless this environment
  // variable names another.
  static constexpr const char* DataFolderName = "loadspot";
  static constexpr const char* DataFolderVariable = "LOADSPOT_DATA_DIR";

  // Per mode (a row of the mode table, core/Modes.h): the level chosen in the menu (or raised
  // by the next-level step), integer, default 0; and the highest unlocked level index, levels 0
  // to this value are open; the menu reads it with 0, a win reads it with the won level's index
  // and stores it plus one.
  // The player's coin total. Integer, default 0.
  static constexpr const char* TotalCoins = "TotalCoins";
  // Last chosen mode: 1 car transport, 2 bike transport, 3 car parking, 4 bike parking.
  static constexpr const char* Mode_Select = "Mode_Select";
  // Which of the seven mode buttons animates (1 to 7).
  static constexpr const char* animatorpref = "animatorpref";
  // One-shot request to open the menu's fourth panel.
  static constexpr const char* CalledByNext = "CalledByNext";
  // Effect and music volumes. Float, default 1.0.
  static constexpr const char* SoundsVolume = "SoundsVolume";
  static constexpr const char* MusicVolume = "MusicVolume";
  // The phone vibrates on hits, coins and wins: integer, 1 (default) on, 0 off.
  static constexpr const char* Vibration = "Vibration";
  // How the player steers on the screen: text "arrows" (default), "wheel" or "tilt".
  static constexpr const char* SteeringScheme = "SteeringScheme";
  // The view while a level is played: integer, 0 chase (default), 1 high above, 2 in the seat.
  static constexpr const char* CameraView = "CameraView";
  // The first level's hints of a mode were shown: this prefix and the mode's scene name
  // ("HintShown_Parking"), integer 1 once shown.
  static constexpr const char* HintShownPrefix = "HintShown_";
  // Consent and the per-game prefix of the shipped files.
  static constexpr const char* ConsentAd = "ConsentAd";
  static constexpr const char* GameId = "GameId";
  static constexpr const char* ConsentValue = "ConsentValue";
};

}  // namespace loadspot
