/*
 * Each frame over the spot adds to the HUD gauge, and a full gauge triggers the delivery: the car
 * is frozen, its driver is disabled and the shared counting code schedules NextCarSelection. That
 * method reads the level's hand-over row and applies its switches around the retire and bring_in
 * calls.
 */
#include "transport/ParkingPointCollider.h"

#include "core/VehicleParts.h"
#include "platform/vehicles/vehicles.h"
#include "transport/GameController.h"
#include "transport/levelobjects.h"

namespace loadspot {

void ParkingPointCollider::stop_controls_on_win(TransportSetup& s, int32_t) {
  set_active(s.CarController.get(), false);
}

void ParkingPointCollider::on_frame() {
  if (!level_in_play()) return;
  const std::optional<engine::RayHit> hit = look_down();
  // A ray that hits nothing leaves the gauge as it was; only hitting something other than a spot
  // empties it.
  if (!hit || !hit->collider) return;
  engine::Image* fill = gauge();
  if (!hit->object->compare_tag("ParkPoint")) {
    show_gauge(false);
    if (fill) fill->set_fill_amount(0.0f);
    return;
  }
  show_gauge(true);
  if (!fill) return;
  fill->set_fill_amount(fill->fill_amount() + GaugeStep);
  // The exact comparison relies on the image capping its fill at 1.0: from empty, 14 steps give
  // about 0.98 and the 15th would give 1.05.
  if (fill->fill_amount() != 1.0f) return;

  engine::log().info("Enter Collider");
  // The gauge belongs to the HUD and is shared, so it is emptied for the next car.
  fill->set_fill_amount(0.0f);
  freeze(*hit->collider);
  if (auto* car = object().get_component_in_parent<vehicles::CarDriver>()) {
    car->set_enabled(false);
    car->player_control = false;
  }
  count_delivery();
}

void ParkingPointCollider::NextCarSelection() {
  const std::optional<int32_t> l = level();
  TransportSetup* s = setup();
  // The range check must come before the hand-over lookup, which takes the level as its key.
  if (!l || *l < 0 || *l >= TransportPlan::Levels || !s) return;
  const TransportPlan::HandOver h = TransportPlan::car_hand_over(*l);

  retire(h.retired);
  if (engine::Object* retired = s->vehicle(h.retired)) {
    if (h.retired_view_off) set_active(VehicleParts::engine_sound_of(retired), false);
    if (h.retired_car_off)
      if (auto* car = retired->get_component<vehicles::CarDriver>()) car->set_enabled(false);
  }
  // This turns back on the marker that freeze switched off at the delivery.
  if (h.own_marker_on)
    set_active(VehicleParts::marker_of(object().parent()), true);

  bring_in(h.brought_in, h.enable_brought_in);

  if (h.swap_planks) {
    if (levelobjects* planks = levelobjects::instance.get()) {
      set_active(planks->plank1.get(), false);
      set_active(planks->plank2.get(), true);
    }
  }
}

ENGINE_REGISTER_COMPONENT(ParkingPointCollider, t) { t.base<LoadingPoint>(); }

}  // namespace loadspot
