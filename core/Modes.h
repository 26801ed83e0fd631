#pragma once
// The play modes of the game in one table, one row per mode: every fact and name of a mode that
// the menu, the level lists, the mode scenes' controllers, the house ads, the mode cards, the
// scene generator, the program and the benchmarks need. Everything that loops over the modes
// reads this table; every per-mode class name is registered from it (modes/ModeTypes.cpp), and
// the generator writes it out for the asset makers (scenes/modes.json). Plain constexpr data:
// tools include it without the engine.
//
// Where two modes really behave differently, a row says which way with an enum below; the
// classes switch on it. The texts are what stored progress files, scenes and log readers rely
// on; they never change.
//
// Adding a mode: docs/architecture.md, "Adding a mode".

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace loadspot {

// What a level of the mode is about.
enum class ModeKind {
  transport,  // drive each of the level's vehicles onto its loading spot (a plan of vehicles)
  parking,    // drive one vehicle into the bay, three stars, a crash detector
};

// The player's vehicle in a parking mode, which decides what the bay and the crash detector
// switch on it (docs/vehicles.md), and whether the set-up aims the package's chase camera at
// it (a bike's camera rig follows it by its own settings). In a transport mode: which
// hand-over table and which driving controls the mode's levels use.
enum class ModeVehicle { car, bike };

// How a transport vehicle counts as delivered on its loading spot.
enum class Delivery {
  none,        // not a transport mode
  gauge_fill,  // the HUD gauge fills by 0.07 a frame over the spot; the frame that fills it
  instant,     // one frame over the spot delivers, the gauge shown full
};

// A fall of the rider (the motorbike kit's fall hook, `onfailfall`).
enum class RiderFall { ignored, fails_level };

// The vehicle package's handling preset that the HUD sets when a level starts.
enum class HandlingPreset {
  kept,       // whatever the last scene set
  fun,
  simulator,
  per_level,  // each level says (its row of transport/TransportPlan.h)
};

// The start effect of a parking HUD: shown when the level starts, hidden by a delayed call.
struct StartEffect {
  const char* field = nullptr;     // the HUD's field for the effect's object
  const char* off_op = nullptr;    // the operation (and delayed call) that hides it
  double seconds = 0.0;            // after this long
  const char* text = nullptr;      // what the effect says (the scene generator writes it)
};

struct ModeColour {
  double r, g, b;
};

// The mode's house ad (services/HouseAds; the picture drawn by tools/assets/ads).
struct ModeAd {
  const char* id = nullptr;
  const char* headline = nullptr;
  const char* line = nullptr;
  const char* picture = nullptr;  // under assets/textures
  ModeColour colour{};
};

// The mode's card on the mode screen (tools/scenegen; the picture rendered from the mode's
// scene by tools/assets/mode_cards).
struct ModeCard {
  const char* button = nullptr;        // the card's object on the mode panel
  const char* caption = nullptr;
  const char* levels_panel = nullptr;  // the mode's level list panel, under /Canvas
  const char* picture = nullptr;       // under assets/textures
  ModeColour colour{};
  // The mode screen's highlight this card's button animates (modeanimator's mode1 ... mode4,
  // the flares of modeselction); 0: none.
  int32_t highlight = 0;
};

struct ModeInfo {
  int32_t number = 0;             // stored under "Mode_Select" by the mode screen
  const char* scene = nullptr;    // the mode scene, which holds all of its levels
  int32_t levels = 0;             // level indices 0 to levels - 1
  // Preference keys: the level chosen in the menu (or raised by "next level"), and the mode's
  // unlocked-level progress.
  const char* selected_level_key = nullptr;
  const char* unlocked_key = nullptr;
  // The level lists lower a progress counter at or above this to cap - 1.
  int32_t unlock_cap = 0;

  ModeKind kind = ModeKind::transport;
  ModeVehicle vehicle = ModeVehicle::car;
  Delivery delivery = Delivery::none;
  RiderFall rider_fall = RiderFall::ignored;
  HandlingPreset handling = HandlingPreset::kept;
  StartEffect start_effect{};  // parking modes

  // Class names the mode scene binds to.
  const char* hud_type = nullptr;           // the HUD controller
  const char* level_index_field = nullptr;  // the HUD's level index field
  const char* setup_type = nullptr;         // the set-up controller
  const char* countdown_type = nullptr;     // the countdown on the HUD
  const char* goal_type = nullptr;          // the loading point detector, or the parking bay
  const char* crash_type = nullptr;         // the crash detector (parking modes), or nullptr

  // The menu's operations for the mode: the level buttons call select_op(index), and the mode
  // scene loads through the delayed call load_op.
  const char* select_op = nullptr;
  const char* load_op = nullptr;

  // Log lines of the level flow.
  const char* level_read_log = nullptr;  // when the HUD reads the level index: text + index
  const char* next_level_log = nullptr;  // when "next level" stores the new index: text + index

  ModeAd ad{};
  ModeCard card{};

  // The level's goal, typed in under the timer as a level of the mode starts.
  const char* goal = nullptr;
  // The player's best result in each level, stored under this key, "_" and the level index
  // (core/LevelRecord): the most stars kept in a parking level, the fewest seconds a transport
  // level took.
  const char* best_key = nullptr;

  constexpr bool parking() const { return kind == ModeKind::parking; }
  constexpr bool rider_falls() const { return rider_fall == RiderFall::fails_level; }
};

// clang-format off
inline constexpr std::array<ModeInfo, 4> modes{{
    {
        .number = 1,
        .scene = "CarTransfer",
        .levels = 20,
        .selected_level_key = "SelectedLevelIndex",
        .unlocked_key = "UnlockedLevels",
        .unlock_cap = 60,
        .kind = ModeKind::transport,
        .vehicle = ModeVehicle::car,
        .delivery = Delivery::gauge_fill,
        .handling = HandlingPreset::per_level,
        .hud_type = "UiManager",
        .level_index_field = "LevelIndex",
        .setup_type = "GameController",
        .countdown_type = "TimeController",
        .goal_type = "ParkingPointCollider",
        .select_op = "SelectLevel",
        .load_op = "delay",
        .level_read_log = "Level No=",
        .next_level_log = "Slected Level",
        .ad = {.id = "mode-cartransfer", .headline = "Car Transfer",
               .line = "Every car onto the truck", .picture = "ads/cartransfer.png",
               .colour = {0.16, 0.38, 0.72}},
        .card = {.button = "CarTransportButton", .caption = "CAR TRANSPORT",
                 .levels_panel = "CarTransportLevels", .picture = "mode_cartransfer.png",
                 .colour = {0.95, 0.55, 0.12}, .highlight = 1},
        .goal = "Drive every car onto the truck!",
        .best_key = "BestTime",
    },
    {
        .number = 2,
        .scene = "BikeTransport",
        .levels = 20,
        .selected_level_key = "SelectedLevelIndexBike",
        .unlocked_key = "UnlockedLevelsBike",
        .unlock_cap = 40,
        .kind = ModeKind::transport,
        .vehicle = ModeVehicle::bike,
        .delivery = Delivery::instant,
        .rider_fall = RiderFall::fails_level,
        .handling = HandlingPreset::per_level,
        .hud_type = "UiManager_Bike",
        .level_index_field = "LevelIndexBike",
        .setup_type = "GameController_Bike",
        .countdown_type = "TimeController_Bike",
        .goal_type = "ParkingPointCollider_Bike",
        .select_op = "SelectLevelBike",
        .load_op = "delaybike",
        .level_read_log = "Level No=",
        .next_level_log = "Slected Level",
        .ad = {.id = "mode-biketransport", .headline = "Bike Transport",
               .line = "Bikes and cars up the ramp", .picture = "ads/biketransport.png",
               .colour = {0.80, 0.36, 0.10}},
        .card = {.button = "BikeTransportButton", .caption = "BIKE TRANSPORT",
                 .levels_panel = "BikeTransportLevels", .picture = "mode_biketransport.png",
                 .colour = {0.85, 0.3, 0.25}, .highlight = 2},
        .goal = "Ride them all onto the truck!",
        .best_key = "BestTimeBike",
    },
    {
        .number = 3,
        .scene = "Parking",
        .levels = 50,
        .selected_level_key = "SelectedLevelIndexParking",
        .unlocked_key = "UnlockedLevelsParking",
        .unlock_cap = 50,
        .kind = ModeKind::parking,
        .vehicle = ModeVehicle::car,
        .handling = HandlingPreset::fun,
        .start_effect = {.field = "starteffect", .off_op = "effectfalse", .seconds = 3.0,
                         .text = "PARK THE CAR!"},
        .hud_type = "UiManager_CarParking",
        .level_index_field = "LevelIndexParking",
        .setup_type = "GameController_CarParking",
        .countdown_type = "TimeController_Parking",
        .goal_type = "ParkingPointCollider_CarParking",
        .crash_type = "Fail",
        .select_op = "SelectLevelParking",
        .load_op = "delayparking",
        .level_read_log = "Level No Parking=",
        .next_level_log = "Selected Level Parking",
        .ad = {.id = "mode-parking", .headline = "Parking", .line = "50 levels, one parking bay",
               .picture = "ads/parking.png", .colour = {0.14, 0.55, 0.34}},
        .card = {.button = "CarParkingButton", .caption = "CAR PARKING",
                 .levels_panel = "CarParkingLevels", .picture = "mode_parking.png",
                 .colour = {0.16, 0.42, 0.78}, .highlight = 3},
        .goal = "Park the car in the bay!",
        .best_key = "BestStarsParking",
    },
    {
        .number = 4,
        .scene = "BikeParking",
        .levels = 50,
        .selected_level_key = "SelectedLevelIndexBikeParking",
        .unlocked_key = "UnlockedLevelsBikeParking",
        .unlock_cap = 50,
        .kind = ModeKind::parking,
        .vehicle = ModeVehicle::bike,
        .rider_fall = RiderFall::fails_level,
        .handling = HandlingPreset::kept,
        .start_effect = {.field = "start_effect", .off_op = "startfalse", .seconds = 2.0,
                         .text = "PARK THE BIKE!"},
        .hud_type = "UiManager_BikeParking",
        .level_index_field = "LevelIndexBikeParking",
        .setup_type = "GameController_BikeParking",
        .countdown_type = "TimeController_BikeParking",
        .goal_type = "ParkingPointCollider_BikeParking",
        .crash_type = "FailBikeParking",
        .select_op = "SelectLevelBikeParking",
        .load_op = "delaybikeparking",
        .level_read_log = "Level No Parking=",
        .next_level_log = "Selected Level Parking",
        .ad = {.id = "mode-bikeparking", .headline = "Bike Parking",
               .line = "Keep the rider up, park the bike", .picture = "ads/bikeparking.png",
               .colour = {0.50, 0.22, 0.62}},
        .card = {.button = "BikeParkingButton", .caption = "BIKE PARKING",
                 .levels_panel = "BikeParkingLevels", .picture = "mode_bikeparking.png",
                 .colour = {0.3, 0.65, 0.35}, .highlight = 4},
        .goal = "Ride the bike into the bay!",
        .best_key = "BestStarsBikeParking",
    },
}};
// clang-format on

// Rows by name, so code reads as the game speaks.
inline constexpr const ModeInfo& CarTransport = modes[0];
inline constexpr const ModeInfo& BikeTransport = modes[1];
inline constexpr const ModeInfo& CarParking = modes[2];
inline constexpr const ModeInfo& BikeParking = modes[3];

// The row of a mode number, or nullptr.
constexpr const ModeInfo* mode_by_number(int32_t number) {
  for (const ModeInfo& m : modes)
    if (m.number == number) return &m;
  return nullptr;
}

// The row of a mode scene, or nullptr.
constexpr const ModeInfo* mode_by_scene(std::string_view scene) {
  for (const ModeInfo& m : modes)
    if (scene == m.scene) return &m;
  return nullptr;
}

// The position of a row in the table (0 to modes.size() - 1).
constexpr std::size_t mode_slot(const ModeInfo& m) {
  return static_cast<std::size_t>(&m - modes.data());
}

namespace detail {
constexpr bool same_text(const char* a, const char* b) {
  if (!a || !b) return a == b;
  return std::string_view(a) == std::string_view(b);
}
// Whether the table is whole: every row has its names, keys, scene, ad and card, parking rows
// their bay, crash detector and start effect, transport rows their delivery form; numbers,
// scenes, keys and class names are each one mode's own.
constexpr bool table_is_whole() {
  for (std::size_t i = 0; i < modes.size(); ++i) {
    const ModeInfo& m = modes[i];
    if (m.number <= 0 || !m.scene || m.levels <= 0 || !m.selected_level_key || !m.unlocked_key ||
        m.unlock_cap <= 0 || !m.hud_type || !m.level_index_field || !m.setup_type ||
        !m.countdown_type || !m.goal_type || !m.select_op || !m.load_op || !m.level_read_log ||
        !m.next_level_log || !m.ad.id || !m.ad.headline || !m.ad.line || !m.ad.picture ||
        !m.card.button || !m.card.caption || !m.card.levels_panel || !m.card.picture || !m.goal ||
        !m.best_key)
      return false;
    if (m.parking()) {
      if (!m.crash_type || !m.start_effect.field || !m.start_effect.off_op ||
          !m.start_effect.text || m.start_effect.seconds <= 0.0 || m.delivery != Delivery::none ||
          m.handling == HandlingPreset::per_level)
        return false;
    } else if (m.crash_type || m.delivery == Delivery::none || m.start_effect.field) {
      return false;
    }
    for (std::size_t j = 0; j < i; ++j) {
      const ModeInfo& o = modes[j];
      if (m.number == o.number || same_text(m.scene, o.scene) ||
          same_text(m.selected_level_key, o.selected_level_key) ||
          same_text(m.unlocked_key, o.unlocked_key) || same_text(m.hud_type, o.hud_type) ||
          same_text(m.setup_type, o.setup_type) || same_text(m.countdown_type, o.countdown_type) ||
          same_text(m.goal_type, o.goal_type) ||
          (m.crash_type && same_text(m.crash_type, o.crash_type)) ||
          same_text(m.select_op, o.select_op) || same_text(m.load_op, o.load_op) ||
          same_text(m.ad.id, o.ad.id) || same_text(m.best_key, o.best_key) || same_text(m.card.button, o.card.button) ||
          (m.card.highlight != 0 && m.card.highlight == o.card.highlight))
        return false;
    }
  }
  return true;
}
}  // namespace detail
static_assert(detail::table_is_whole(), "a mode row lacks a name, or shares one with another row");

}  // namespace loadspot
