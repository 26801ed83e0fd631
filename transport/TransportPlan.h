#pragma once
// The vehicle plans of the transport modes, one row per level: which vehicle starts, how it is
// driven, which vehicle follows, how many deliveries win the level, the level's own rules
// (handling preset, police siren, cameras), and what the hand-over switches besides the
// vehicles. The set-up controllers, the HUDs, the loading points and the scene generator read it.

#include <array>
#include <cstdint>
#include <initializer_list>

namespace loadspot {

struct TransportPlan {
  static constexpr int32_t Levels = 20;
  static constexpr int32_t None = -1;

  // The vehicle package's handling preset a level sets when it starts.
  enum class Preset { kept, fun, simulator };

  struct Level {
    int32_t first;       // the vehicle the level starts with
    int32_t second;      // the vehicle the first delivery hands over to (None: one-vehicle level)
    int32_t deliveries;  // deliveries that win the level
    bool kit;            // bike mode: driven with the motorbike kit (else the vehicle package)
    Preset preset;       // set by the HUD when the level starts
    bool police;            // bike mode: the police siren sounds (pause hides it)
    bool hides_car_camera;  // bike mode: showing the level switches CarCamera off
  };

  using Plan = std::array<Level, Levels>;

  // Row `level` of a plan, or nullptr for a level outside 0 to 19.
  static constexpr const Level* row(const Plan& plan, int32_t level) {
    if (level < 0 || level >= Levels) return nullptr;
    return &plan[static_cast<std::size_t>(level)];
  }

  // What a hand-over (NextCarSelection) does in a level: retire vehicle `retired`, bring in
  // `brought_in`, and these extras.
  struct HandOver {
    int32_t retired;
    int32_t brought_in;
    bool kit = false;                 // bike mode: the kit form (lights, bike camera, gauge)
    bool retired_view_off = false;    // the retired car's engine sound off
    bool retired_car_off = false;     // the retired car's controller disabled
    bool enable_brought_in = true;    // the brought-in car's controller enabled
    bool swap_planks = false;         // plank1 off, plank2 on
    bool own_marker_on = false;       // before the bring-in: the detector's own vehicle's marker on
    bool flasher_off = false;         // the retired bike's police-light flasher off
    bool retired_lights_off = false;  // the retired vehicle's lights off, gauge hidden at the end
  };

  // clang-format off
  static constexpr std::array<Level, Levels> car_levels{{
      {0, 1, 2, false, Preset::fun, false, false},  // 0
      {2, None, 1, false, Preset::simulator, false, false},  // 1
      {3, 4, 2, false, Preset::fun, false, false},  // 2
      {5, None, 1, false, Preset::simulator, false, false},  // 3
      {6, 7, 2, false, Preset::fun, false, false},  // 4
      {8, 9, 2, false, Preset::fun, false, false},  // 5
      {10, 11, 2, false, Preset::fun, false, false},  // 6
      {11, None, 1, false, Preset::simulator, false, false},  // 7
      {12, 13, 2, false, Preset::fun, false, false},  // 8
      {14, 15, 2, false, Preset::fun, false, false},  // 9
      {16, None, 1, false, Preset::simulator, false, false},  // 10
      {17, 18, 2, false, Preset::fun, false, false},  // 11
      {19, 20, 2, false, Preset::fun, false, false},  // 12
      {21, 22, 2, false, Preset::fun, false, false},  // 13
      {23, None, 1, false, Preset::simulator, false, false},  // 14
      {24, 25, 2, false, Preset::fun, false, false},  // 15
      {26, None, 1, false, Preset::simulator, false, false},  // 16
      {27, 28, 2, false, Preset::fun, false, false},  // 17
      {29, None, 1, false, Preset::simulator, false, false},  // 18
      {30, None, 1, false, Preset::simulator, false, false},  // 19
  }};
  // clang-format on

  // clang-format off
  static constexpr std::array<Level, Levels> bike_levels{{
      {0, 1, 2, true, Preset::kept, true, false},  // 0
      {2, None, 1, false, Preset::simulator, true, false},  // 1
      {3, 4, 2, true, Preset::kept, true, false},  // 2
      {5, None, 1, false, Preset::simulator, true, false},  // 3
      {6, 7, 2, true, Preset::kept, true, false},  // 4
      {8, 9, 2, true, Preset::kept, false, false},  // 5
      {10, 11, 2, true, Preset::kept, false, false},  // 6
      {12, None, 1, false, Preset::simulator, false, false},  // 7
      {13, 14, 2, true, Preset::kept, false, false},  // 8
      {15, 16, 2, true, Preset::kept, false, false},  // 9
      {17, None, 1, false, Preset::simulator, false, false},  // 10
      {18, 19, 2, true, Preset::kept, false, false},  // 11
      {20, 21, 2, true, Preset::kept, false, false},  // 12
      {22, 23, 2, true, Preset::kept, false, false},  // 13
      {24, None, 1, false, Preset::simulator, false, false},  // 14
      {25, 26, 2, true, Preset::kept, false, true},  // 15
      {27, None, 1, false, Preset::simulator, false, false},  // 16
      {28, 29, 2, false, Preset::simulator, false, false},  // 17
      {30, None, 1, false, Preset::simulator, false, false},  // 18
      {31, 32, 2, false, Preset::simulator, false, false},  // 19
  }};
  // clang-format on

  static constexpr bool one_of(int32_t level, std::initializer_list<int32_t> levels) {
    for (int32_t l : levels)
      if (l == level) return true;
    return false;
  }

  static constexpr HandOver car_hand_over(int32_t level) {
    HandOver h{};
    constexpr std::array<std::array<int32_t, 2>, Levels> pairs{{
        {0, 1},   {1, 2},   {3, 4},   {4, 5},   {6, 7},   {8, 9},   {10, 11},
        {10, 11}, {12, 13}, {14, 15}, {15, 16}, {17, 18}, {19, 20}, {21, 22},
        {22, 23}, {24, 25}, {25, 26}, {27, 28}, {28, 29}, {29, 30},
    }};
    h.retired = pairs[static_cast<std::size_t>(level)][0];
    h.brought_in = pairs[static_cast<std::size_t>(level)][1];
    h.retired_view_off = one_of(level, {0, 2, 4, 5, 6, 8, 10, 12, 13, 15, 17, 19});
    if (level == 0) {
      h.retired_car_off = true;
      h.enable_brought_in = false;
    }
    h.swap_planks = level == 0 || level == 2;
    h.own_marker_on = level == 1;
    return h;
  }

  static constexpr HandOver bike_hand_over(int32_t level) {
    HandOver h{};
    constexpr std::array<std::array<int32_t, 2>, Levels> pairs{{
        {0, 1},   {1, 2},   {3, 4},   {4, 5},   {6, 7},   {8, 9},   {10, 11},
        {11, 12}, {13, 14}, {15, 16}, {16, 17}, {18, 19}, {20, 21}, {22, 23},
        {23, 24}, {25, 26}, {26, 27}, {28, 29}, {29, 30}, {31, 32},
    }};
    h.retired = pairs[static_cast<std::size_t>(level)][0];
    h.brought_in = pairs[static_cast<std::size_t>(level)][1];
    h.kit = bike_levels[static_cast<std::size_t>(level)].kit;
    h.flasher_off = level == 0 || level == 2 || level == 4;
    h.own_marker_on = level == 1 || level == 16;
    h.enable_brought_in = level != 3;
    h.retired_lights_off = level == 17 || level == 19;
    return h;
  }
};

}  // namespace loadspot
