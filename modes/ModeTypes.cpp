/*
 * Walks the mode table once at program start and registers the component classes under the names
 * in each row. Every row gets a countdown; its kind then decides whether the parking or the
 * transport classes follow. The row's slot picks the element of each class-wide array that its
 * variant exposes, which keeps the modes' static fields apart.
 */
#include "modes/ModeTypes.h"

#include "core/LevelCountdown.h"
#include "core/ParkingHud.h"
#include "parking/CrashDetector.h"
#include "parking/ParkingBay.h"
#include "parking/ParkingLevelSetup.h"
#include "transport/LoadingPoint.h"

namespace loadspot {

ModeTypes::ModeTypes() {
  for (const ModeInfo& m : modes) {
    const std::size_t slot = mode_slot(m);
    // set_mode keeps the address of the row, so m has to remain a reference into the table; the
    // address of a loop copy would dangle after the iteration.
    auto of_row = [&m](ModeComponent& c) { set_mode(c, m); };

    engine::register_variant<LevelCountdown>(
        m.countdown_type, of_row, [slot](engine::TypeBuilder<LevelCountdown>& t) {
          t.static_field("isTimeOver", &LevelCountdown::isTimeOver[slot]);
        });

    switch (m.kind) {
      case ModeKind::parking:
        engine::register_variant<ParkingHud>(
            m.hud_type, of_row, [&m, slot](engine::TypeBuilder<ParkingHud>& t) {
              t.static_field("instance", &ParkingHud::instances[slot])
                  .field(m.level_index_field, &ParkingHud::level)
                  .field(m.start_effect.field, &ParkingHud::start_effect)
                  .op(m.start_effect.off_op, &ParkingHud::hide_start_effect);
            });
        engine::register_variant<ParkingLevelSetup>(
            m.setup_type, of_row, [slot](engine::TypeBuilder<ParkingLevelSetup>& t) {
              t.static_field("instance", &ParkingLevelSetup::instances[slot]);
            });
        engine::register_variant<ParkingBay>(m.goal_type, of_row);
        engine::register_variant<CrashDetector>(m.crash_type, of_row);
        break;
      case ModeKind::transport:
        engine::register_variant<LoadingPoint>(
            m.goal_type, of_row, [&m](engine::TypeBuilder<LoadingPoint>& t) {
              // Modes with another kind of delivery get no "imgfalse" operation.
              if (m.delivery == Delivery::instant) t.op("imgfalse", &LoadingPoint::imgfalse);
            });
        break;
    }
  }
}

// Nothing reads this object; it exists so that its constructor does the registration.
[[maybe_unused]] static const ModeTypes mode_types;

}  // namespace loadspot
