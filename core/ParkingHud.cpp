#include "core/ParkingHud.h"

namespace loadspot {

void ParkingHud::on_create() {
  instances[mode_slot(mode())] = this;
  LevelHud::on_create();
}

void ParkingHud::on_start() {
  set_active(start_effect, true);
  set_handling(mode().handling);
  invoke(mode().start_effect.off_op, mode().start_effect.seconds);
}

void ParkingHud::hide_start_effect() { set_active(start_effect, false); }

ENGINE_REGISTER_COMPONENT(ParkingHud, t) { t.base<LevelHud>(); }

}  // namespace loadspot
