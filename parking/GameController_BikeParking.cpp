/*
 * Registers the bike parking set-up on its parking base, exposing its own `instance`.
 */
#include "parking/GameController_BikeParking.h"

namespace loadspot {

ENGINE_REGISTER_COMPONENT(GameController_BikeParking, t) {
  t.base<ParkingLevelSetup>().static_field("instance", &GameController_BikeParking::instance);
}

}  // namespace loadspot
