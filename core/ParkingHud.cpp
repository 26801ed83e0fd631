/*
 * Runs both parking HUDs from one table. During static initialisation each row of variants is
 * registered as a component type of its own, and its setup stores the row in kind_. The start
 * step, the class-wide instance and the bound field names then all follow that row.
 */
#include "core/ParkingHud.h"

namespace loadspot {

const std::array<ParkingHud::Variant, 2> ParkingHud::variants{{
    {&CarParking, "starteffect", "effectfalse", 3.0, true},
    {&BikeParking, "start_effect", "startfalse", 2.0, false},
}};

void ParkingHud::on_create() {
  // kind_ must already point into variants, since its distance from the first row is the slot: 0
  // for the car row, 1 for the bike row.
  instances[static_cast<std::size_t>(kind_ - variants.data())] = this;
  LevelHud::on_create();
}

void ParkingHud::on_start() {
  set_active(start_effect, true);
  if (kind_->fun_handling) vehicles::VehicleSettings::set_handling(vehicles::Handling::fun);
  invoke(kind_->start_effect_off, kind_->start_effect_seconds);
}

void ParkingHud::hide_start_effect() { set_active(start_effect, false); }

ENGINE_REGISTER_COMPONENT(ParkingHud, t) { t.base<LevelHud>(); }

struct ParkingHudRegistration {
  ParkingHudRegistration() {
    for (std::size_t k = 0; k < ParkingHud::variants.size(); ++k) {
      const ParkingHud::Variant& v = ParkingHud::variants[k];
      // v names an element of the static table, so the captured references outlive the loop.
      engine::register_variant<ParkingHud>(
          v.mode->hud_type,
          [&v](ParkingHud& hud) {
            hud.mode_ = v.mode;
            hud.kind_ = &v;
          },
          [&v, k](engine::TypeBuilder<ParkingHud>& t) {
            t.static_field("instance", &ParkingHud::instances[k])
                .field(v.mode->level_index_field, &ParkingHud::level)
                .field(v.start_effect_field, &ParkingHud::start_effect)
                .op(v.start_effect_off, &ParkingHud::hide_start_effect);
          });
    }
  }
};
[[maybe_unused]] static const ParkingHudRegistration parking_hud_registration;

}  // namespace loadspot
