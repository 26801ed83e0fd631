#pragma once
// The store addresses the shop's buttons open. They are build settings: CMake cache values of the
// same names (cmake -DLOADSPOT_Shop_RATEUS_ADDRESS=...), one per handler and shop component for
// rating and more games (Shop and shop spelled as the classes are), one per promoted game shared
// by both. Their defaults are in frontend/StoreLinks.cmake.
// Every button first asks whether any network is reachable and does nothing when none is.
//
// StoreLinks is also the base of the two shop components, Shop and shop: the handlers the shop
// buttons call are the same on both, only the addresses of rateus and moregames are their own.

#include <array>
#include <string_view>

#include "platform/engine/engine.h"

#if !defined(LOADSPOT_Shop_RATEUS_ADDRESS) || !defined(LOADSPOT_PROMO_CRANEYARD_ADDRESS)
#error "the store addresses come from the build (frontend/StoreLinks.cmake)"
#endif

namespace loadspot {

class StoreLinks : public engine::Component {
  ENGINE_COMPONENT(StoreLinks)
 public:
  // This game's store page (rateus of Shop) and the page to rate it (rateus of shop).
  static constexpr std::string_view Shop_rateus = LOADSPOT_Shop_RATEUS_ADDRESS;
  static constexpr std::string_view shop_rateus = LOADSPOT_shop_RATEUS_ADDRESS;
  // The publisher's page with all its games (moregames; the same page for both by default).
  static constexpr std::string_view Shop_moregames = LOADSPOT_Shop_MOREGAMES_ADDRESS;
  static constexpr std::string_view shop_moregames = LOADSPOT_shop_MOREGAMES_ADDRESS;

  // The publisher's other games, each with its own handler on both shop components.
  struct Game {
    std::string_view handler;  // the operation the shop button calls
    std::string_view name;     // what the button says
    std::string_view address;
  };
  static constexpr std::array<Game, 6> Games{{
      {"towtruck", "Tow Truck Rescue", LOADSPOT_PROMO_TOWTRUCK_ADDRESS},
      {"citybus", "City Bus Driver", LOADSPOT_PROMO_CITYBUS_ADDRESS},
      {"cargoferry", "Cargo Ferry", LOADSPOT_PROMO_CARGOFERRY_ADDRESS},
      {"firebrigade", "Fire Brigade", LOADSPOT_PROMO_FIREBRIGADE_ADDRESS},
      {"tractorfarm", "Tractor Farm", LOADSPOT_PROMO_TRACTORFARM_ADDRESS},
      {"craneyard", "Crane Yard", LOADSPOT_PROMO_CRANEYARD_ADDRESS},
  }};

  // Opens `address` in the store or browser when a network is reachable; offline it does nothing
  // and says nothing. Returns whether the address was handed to the device.
  static bool open(std::string_view address);
  static std::string_view game_address(std::string_view handler);

  // The shop buttons' handlers.
  void rateus();
  void moregames();
  void towtruck();
  void citybus();
  void cargoferry();
  void firebrigade();
  void tractorfarm();
  void craneyard();

 protected:
  // A shop component with its own rating and more-games addresses.
  StoreLinks(std::string_view rate, std::string_view more_games)
      : rate_(rate), more_games_(more_games) {}

 private:
  std::string_view rate_, more_games_;
};

}  // namespace loadspot
