#pragma once
// The vehicle plans of the transport modes, one row per level: which vehicle starts, how it is
// driven, which vehicle follows, how many deliveries win the level, the level's own rules
// (handling preset, police siren, cameras), and what the hand-over switches besides the
// vehicles. The set-up controllers, the HUDs, the loading points and the scene generator read it.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "core/Modes.h"

namespace loadspot {

// The two vehicles of a level's hand-over (NextCarSelection): the one retired, the one brought in.
struct HandOverPair {
  int32_t retired = 0;
  int32_t brought_in = 0;
};

// One level's row of a transport plan (TransportPlan below), written with the field names: what a
// row leaves out is the default.
struct TransportLevel {
  int32_t first = 0;       // the vehicle the level starts with
  int32_t second = -1;     // the vehicle the first delivery hands over to (-1: one vehicle)
  int32_t deliveries = 1;  // deliveries that win the level
  bool kit = false;        // bike mode: driven with the motorbike kit (else the vehicle package)
  HandlingPreset preset = HandlingPreset::kept;  // set by the HUD when the level starts
  bool police = false;            // bike mode: the police siren sounds (pause hides it)
  bool hides_car_camera = false;  // bike mode: showing the level switches CarCamera off
  HandOverPair hand_over{};       // the vehicles of the level's hand-over
};

struct TransportPlan {
  static constexpr int32_t Levels = 20;
  static constexpr int32_t None = -1;

  // The vehicle package's handling preset a level sets when it starts (kept, fun or simulator).
  using Preset = HandlingPreset;

  using Level = TransportLevel;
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
      {.first = 0, .second = 1, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 0, .brought_in = 1}},  // 0
      {.first = 2, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 1, .brought_in = 2}},  // 1
      {.first = 3, .second = 4, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 3, .brought_in = 4}},  // 2
      {.first = 5, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 4, .brought_in = 5}},  // 3
      {.first = 6, .second = 7, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 6, .brought_in = 7}},  // 4
      {.first = 8, .second = 9, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 8, .brought_in = 9}},  // 5
      {.first = 10, .second = 11, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 10, .brought_in = 11}},  // 6
      {.first = 11, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 10, .brought_in = 11}},  // 7
      {.first = 12, .second = 13, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 12, .brought_in = 13}},  // 8
      {.first = 14, .second = 15, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 14, .brought_in = 15}},  // 9
      {.first = 16, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 15, .brought_in = 16}},  // 10
      {.first = 17, .second = 18, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 17, .brought_in = 18}},  // 11
      {.first = 19, .second = 20, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 19, .brought_in = 20}},  // 12
      {.first = 21, .second = 22, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 21, .brought_in = 22}},  // 13
      {.first = 23, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 22, .brought_in = 23}},  // 14
      {.first = 24, .second = 25, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 24, .brought_in = 25}},  // 15
      {.first = 26, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 25, .brought_in = 26}},  // 16
      {.first = 27, .second = 28, .deliveries = 2, .preset = Preset::fun,
       .hand_over = {.retired = 27, .brought_in = 28}},  // 17
      {.first = 29, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 28, .brought_in = 29}},  // 18
      {.first = 30, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 29, .brought_in = 30}},  // 19
  }};
  // clang-format on

  // clang-format off
  static constexpr std::array<Level, Levels> bike_levels{{
      {.first = 0, .second = 1, .deliveries = 2, .kit = true, .police = true,
       .hand_over = {.retired = 0, .brought_in = 1}},  // 0
      {.first = 2, .deliveries = 1, .preset = Preset::simulator, .police = true,
       .hand_over = {.retired = 1, .brought_in = 2}},  // 1
      {.first = 3, .second = 4, .deliveries = 2, .kit = true, .police = true,
       .hand_over = {.retired = 3, .brought_in = 4}},  // 2
      {.first = 5, .deliveries = 1, .preset = Preset::simulator, .police = true,
       .hand_over = {.retired = 4, .brought_in = 5}},  // 3
      {.first = 6, .second = 7, .deliveries = 2, .kit = true, .police = true,
       .hand_over = {.retired = 6, .brought_in = 7}},  // 4
      {.first = 8, .second = 9, .deliveries = 2, .kit = true,
       .hand_over = {.retired = 8, .brought_in = 9}},  // 5
      {.first = 10, .second = 11, .deliveries = 2, .kit = true,
       .hand_over = {.retired = 10, .brought_in = 11}},  // 6
      {.first = 12, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 11, .brought_in = 12}},  // 7
      {.first = 13, .second = 14, .deliveries = 2, .kit = true,
       .hand_over = {.retired = 13, .brought_in = 14}},  // 8
      {.first = 15, .second = 16, .deliveries = 2, .kit = true,
       .hand_over = {.retired = 15, .brought_in = 16}},  // 9
      {.first = 17, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 16, .brought_in = 17}},  // 10
      {.first = 18, .second = 19, .deliveries = 2, .kit = true,
       .hand_over = {.retired = 18, .brought_in = 19}},  // 11
      {.first = 20, .second = 21, .deliveries = 2, .kit = true,
       .hand_over = {.retired = 20, .brought_in = 21}},  // 12
      {.first = 22, .second = 23, .deliveries = 2, .kit = true,
       .hand_over = {.retired = 22, .brought_in = 23}},  // 13
      {.first = 24, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 23, .brought_in = 24}},  // 14
      {.first = 25, .second = 26, .deliveries = 2, .kit = true, .hides_car_camera = true,
       .hand_over = {.retired = 25, .brought_in = 26}},  // 15
      {.first = 27, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 26, .brought_in = 27}},  // 16
      {.first = 28, .second = 29, .deliveries = 2, .preset = Preset::simulator,
       .hand_over = {.retired = 28, .brought_in = 29}},  // 17
      {.first = 30, .deliveries = 1, .preset = Preset::simulator,
       .hand_over = {.retired = 29, .brought_in = 30}},  // 18
      {.first = 31, .second = 32, .deliveries = 2, .preset = Preset::simulator,
       .hand_over = {.retired = 31, .brought_in = 32}},  // 19
  }};
  // clang-format on

  static constexpr bool one_of(int32_t level, std::initializer_list<int32_t> levels) {
    for (int32_t l : levels)
      if (l == level) return true;
    return false;
  }

  static constexpr HandOver car_hand_over(int32_t level) {
    HandOver h{};
    const HandOverPair& pair = car_levels[static_cast<std::size_t>(level)].hand_over;
    h.retired = pair.retired;
    h.brought_in = pair.brought_in;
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
    const HandOverPair& pair = bike_levels[static_cast<std::size_t>(level)].hand_over;
    h.retired = pair.retired;
    h.brought_in = pair.brought_in;
    h.kit = bike_levels[static_cast<std::size_t>(level)].kit;
    h.flasher_off = level == 0 || level == 2 || level == 4;
    h.own_marker_on = level == 1 || level == 16;
    h.enable_brought_in = level != 3;
    h.retired_lights_off = level == 17 || level == 19;
    return h;
  }
};

}  // namespace loadspot
