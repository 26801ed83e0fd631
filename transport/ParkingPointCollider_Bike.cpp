/*
 * Delivery here takes a single frame: the first ray that meets a loading spot fills the gauge,
 * freezes the vehicle and counts it. The delayed NextCarSelection then follows the hand-over row,
 * either moving the bike camera and lights to the next vehicle or handing over between cars.
 * Hiding the gauge is left to that later step, since on_frame only shows it.
 */
#include "transport/ParkingPointCollider_Bike.h"

#include "core/VehicleParts.h"
#include "platform/vehicles/vehicles.h"
#include "transport/GameController_Bike.h"

namespace loadspot {

// Level 0 is driven with the bike controls, which only the bike set-up class has, hence the cast;
// other levels stop the car controls.
void ParkingPointCollider_Bike::stop_controls_on_win(TransportSetup& s, int32_t level) {
  if (level == 0) {
    if (auto* bike_setup = dynamic_cast<GameController_Bike*>(&s))
      set_active(bike_setup->BikeController.get(), false);
  } else {
    set_active(s.CarController.get(), false);
  }
}

void ParkingPointCollider_Bike::imgfalse() { show_gauge(false); }

void ParkingPointCollider_Bike::on_frame() {
  if (!level_in_play()) return;
  const std::optional<engine::RayHit> hit = look_down();
  if (!hit || !hit->collider || !hit->object->compare_tag("ParkPoint")) return;

  engine::log().info("collsion ho rahi");
  show_gauge(true);
  // Adding 1.0 fills the gauge in one step. The delivery does not depend on it, so a HUD without
  // the image still counts the vehicle.
  if (engine::Image* fill = gauge()) fill->set_fill_amount(fill->fill_amount() + 1.0f);
  engine::log().info("Enter Collider");
  // Freezing disables the spot's collider, which keeps the next frame's ray from delivering the
  // same vehicle again.
  freeze(*hit->collider);
  count_delivery();
}

void ParkingPointCollider_Bike::NextCarSelection() {
  const std::optional<int32_t> l = level();
  // The cast gives access to BikeCamera and also yields null when there is no set-up, so the check
  // below covers both cases.
  auto* s = dynamic_cast<GameController_Bike*>(setup());
  if (!l || *l < 0 || *l >= TransportPlan::Levels || !s) return;
  const TransportPlan::HandOver h = TransportPlan::bike_hand_over(*l);
  engine::Object* retired = s->vehicle(h.retired);
  engine::Object* brought_in = s->vehicle(h.brought_in);

  if (h.kit) {
    retire(h.retired);
    if (retired) {
      if (auto* light = retired->get_component_in_children<engine::Light>(true))
        light->set_enabled(false);
      if (h.flasher_off)
        if (auto* flasher = retired->get_component_in_children<vehicles::PoliceLights>(true))
          flasher->disable_flasher();
    }
    bring_in(h.brought_in, false);
    if (brought_in)
      if (auto* light = brought_in->get_component_in_children<engine::Light>(true))
        light->set_enabled(true);
    if (s->BikeCamera)
      if (auto* camera = s->BikeCamera->get_component<vehicles::BikeCamera>()) {
        // The camera gets its new target before rebind, so that rebind works with the vehicle just
        // brought in.
        camera->set_target(brought_in);
        camera->rebind();
      }
    imgfalse();
    // On level 0 the last selection made is vehicle 1, after the bring_in above has made its own.
    if (*l == 0) s->VehicleSelection(1);
    return;
  }

  retire(h.retired);
  if (h.retired_lights_off)
    if (VehicleParts* parts = VehicleParts::of(retired)) set_active(parts->lights.get(), false);
  if (h.own_marker_on)
    set_active(VehicleParts::marker_of(object().parent()), true);
  bring_in(h.brought_in, h.enable_brought_in);
  // Only rows that put the retired lights off also hide the gauge; on other rows of this path it
  // is left as it is.
  if (h.retired_lights_off) imgfalse();
}

ENGINE_REGISTER_COMPONENT(ParkingPointCollider_Bike, t) {
  t.base<LoadingPoint>().op("imgfalse", &ParkingPointCollider_Bike::imgfalse);
}

}  // namespace loadspot
