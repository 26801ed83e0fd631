#pragma once
// The vehicle plans of the transport modes, one row per level: which vehicle starts, how it is
// driven, which vehicle follows, how many deliveries win the level, and what the hand-over
// switches besides the vehicles. The set-up controllers and the loading points both read it.

#include <array>
#include <cstdint>
#include <initializer_list>

namespace loadspot {

struct TransportPlan {
  static constexpr int32_t Levels = 20;
  static constexpr int32_t None = -1;

  struct Level {
    int32_t first;       // the vehicle the level starts with
    int32_t second;      // the vehicle the first delivery hands over to (None: one-vehicle level)
    int32_t deliveries;  // deliveries that win the level
    bool kit;            // bike mode: driven with the motorbike kit (else the vehicle package)
  };

  // What a hand-over (NextCarSelection) does in a level: retire vehicle `retired`, bring in
  // `brought_in`, and these extras.
  struct HandOver {
    int32_t retired;
    int32_t brought_in;
    bool kit = false;                 // bike mode: the kit form (lights, bike camera, gauge)
    bool retired_view_off = false;    // child 7 of the retired car off
    bool retired_car_off = false;     // the retired car's controller disabled
    bool enable_brought_in = true;    // the brought-in car's controller enabled
    bool swap_planks = false;         // plank1 off, plank2 on
    bool own_marker_on = false;       // before the bring-in: child 0 of the detector's parent on
    bool flasher_off = false;         // the retired bike's police-light flasher off
    bool retired_child5_off = false;  // child 5 of the retired vehicle off, gauge hidden at the end
  };

  // clang-format off
  static constexpr std::array<Level, Levels> car_levels{{
      {0, 1, 2, false},   {2, None, 1, false},  {3, 4, 2, false},   {5, None, 1, false},
      {6, 7, 2, false},   {8, 9, 2, false},     {10, 11, 2, false}, {11, None, 1, false},
      {12, 13, 2, false}, {14, 15, 2, false},   {16, None, 1, false}, {17, 18, 2, false},
      {19, 20, 2, false}, {21, 22, 2, false},   {23, None, 1, false}, {24, 25, 2, false},
      {26, None, 1, false}, {27, 28, 2, false}, {29, None, 1, false}, {30, None, 1, false},
  }};
  // clang-format on

  // clang-format off
  static constexpr std::array<Level, Levels> bike_levels{{
      {0, 1, 2, true},    {2, None, 1, false},  {3, 4, 2, true},    {5, None, 1, false},
      {6, 7, 2, true},    {8, 9, 2, true},      {10, 11, 2, true},  {12, None, 1, false},
      {13, 14, 2, true},  {15, 16, 2, true},    {17, None, 1, false}, {18, 19, 2, true},
      {20, 21, 2, true},  {22, 23, 2, true},    {24, None, 1, false}, {25, 26, 2, true},
      {27, None, 1, false}, {28, 29, 2, false}, {30, None, 1, false}, {31, 32, 2, false},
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
    h.retired_child5_off = level == 17 || level == 19;
    return h;
  }
};

}  // namespace loadspot
