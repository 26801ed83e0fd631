/*
 * Registers the car parking set-up on its parking base, exposing its own `instance`.
 */
#include "parking/GameController_CarParking.h"

namespace loadspot {

ENGINE_REGISTER_COMPONENT(GameController_CarParking, t) {
  t.base<ParkingLevelSetup>().static_field("instance", &GameController_CarParking::instance);
}

}  // namespace loadspot
