# The store addresses (core/StoreAddresses.h): build settings, one per handler and shop component
# for rating and more games, one per promoted game, and the maker's page of the success panel.
set(LOADSPOT_Shop_RATEUS_ADDRESS "market://details?id=com.loadspot.game" CACHE STRING "Store address opened by the shop button (core/StoreAddresses.h)")
set(LOADSPOT_Shop_MOREGAMES_ADDRESS "market://search?q=pub:Loadspot+Games" CACHE STRING "Store address opened by the shop button (core/StoreAddresses.h)")
set(LOADSPOT_shop_RATEUS_ADDRESS "https://play.google.com/store/apps/details?id=com.loadspot.game&showAllReviews=true" CACHE STRING "Store address opened by the shop button (core/StoreAddresses.h)")
set(LOADSPOT_shop_MOREGAMES_ADDRESS "market://search?q=pub:Loadspot+Games" CACHE STRING "Store address opened by the shop button (core/StoreAddresses.h)")
set(LOADSPOT_PROMO_TOWTRUCK_ADDRESS "market://details?id=com.loadspot.towtruck" CACHE STRING "Store address opened by the shop button (core/StoreAddresses.h)")
set(LOADSPOT_PROMO_CITYBUS_ADDRESS "market://details?id=com.loadspot.citybus" CACHE STRING "Store address opened by the shop button (core/StoreAddresses.h)")
set(LOADSPOT_PROMO_CARGOFERRY_ADDRESS "market://details?id=com.loadspot.cargoferry" CACHE STRING "Store address opened by the shop button (core/StoreAddresses.h)")
set(LOADSPOT_PROMO_FIREBRIGADE_ADDRESS "market://details?id=com.loadspot.firebrigade" CACHE STRING "Store address opened by the shop button (core/StoreAddresses.h)")
set(LOADSPOT_PROMO_TRACTORFARM_ADDRESS "market://details?id=com.loadspot.tractorfarm" CACHE STRING "Store address opened by the shop button (core/StoreAddresses.h)")
set(LOADSPOT_MAKER_PAGE_ADDRESS "https://play.google.com/store/apps/developer?id=Loadspot+Games" CACHE STRING "The maker's page the success panel opens (core/StoreAddresses.h)")
set(LOADSPOT_PROMO_CRANEYARD_ADDRESS "market://details?id=com.loadspot.craneyard" CACHE STRING "Store address opened by the shop button (core/StoreAddresses.h)")
target_compile_definitions(loadspot_core PUBLIC
  LOADSPOT_MAKER_PAGE_ADDRESS="${LOADSPOT_MAKER_PAGE_ADDRESS}"
  LOADSPOT_Shop_RATEUS_ADDRESS="${LOADSPOT_Shop_RATEUS_ADDRESS}"
  LOADSPOT_Shop_MOREGAMES_ADDRESS="${LOADSPOT_Shop_MOREGAMES_ADDRESS}"
  LOADSPOT_shop_RATEUS_ADDRESS="${LOADSPOT_shop_RATEUS_ADDRESS}"
  LOADSPOT_shop_MOREGAMES_ADDRESS="${LOADSPOT_shop_MOREGAMES_ADDRESS}"
  LOADSPOT_PROMO_TOWTRUCK_ADDRESS="${LOADSPOT_PROMO_TOWTRUCK_ADDRESS}"
  LOADSPOT_PROMO_CITYBUS_ADDRESS="${LOADSPOT_PROMO_CITYBUS_ADDRESS}"
  LOADSPOT_PROMO_CARGOFERRY_ADDRESS="${LOADSPOT_PROMO_CARGOFERRY_ADDRESS}"
  LOADSPOT_PROMO_FIREBRIGADE_ADDRESS="${LOADSPOT_PROMO_FIREBRIGADE_ADDRESS}"
  LOADSPOT_PROMO_TRACTORFARM_ADDRESS="${LOADSPOT_PROMO_TRACTORFARM_ADDRESS}"
  LOADSPOT_PROMO_CRANEYARD_ADDRESS="${LOADSPOT_PROMO_CRANEYARD_ADDRESS}"
)
