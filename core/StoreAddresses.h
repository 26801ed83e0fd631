#pragma once
// The store settings: the addresses the shop's buttons, the house ads and the success panel's
// "more apps" button open. They are build settings: CMake cache values of the same names
// (cmake -DLOADSPOT_Shop_RATEUS_ADDRESS=...), one per handler and shop component for rating and
// more games (Shop and shop spelled as the classes are), one per promoted game shared by both,
// and the maker's page. Their defaults are in core/StoreAddresses.cmake.

#include <array>
#include <string_view>

#if !defined(LOADSPOT_Shop_RATEUS_ADDRESS) || !defined(LOADSPOT_PROMO_CRANEYARD_ADDRESS) || \
    !defined(LOADSPOT_MAKER_PAGE_ADDRESS)
#error "the store addresses come from the build (core/StoreAddresses.cmake)"
#endif

namespace loadspot {

struct StoreAddresses {
  // This game's store page (rateus of Shop) and the page to rate it (rateus of shop).
  static constexpr std::string_view Shop_rateus = LOADSPOT_Shop_RATEUS_ADDRESS;
  static constexpr std::string_view shop_rateus = LOADSPOT_shop_RATEUS_ADDRESS;
  // The publisher's page with all its games (moregames; the same page for both by default).
  static constexpr std::string_view Shop_moregames = LOADSPOT_Shop_MOREGAMES_ADDRESS;
  static constexpr std::string_view shop_moregames = LOADSPOT_shop_MOREGAMES_ADDRESS;
  // The maker's page in the app store ("more apps" on the success panel of car transport).
  static constexpr std::string_view MakerPage = LOADSPOT_MAKER_PAGE_ADDRESS;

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
};

}  // namespace loadspot
