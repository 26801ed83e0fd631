/*
 * Detects when the vehicle carrying this component stands over its parking spot, then counts the
 * delivery and passes play to the next vehicle. Each frame a ray is cast downwards, and a hit on a
 * "ParkPoint" either fills a gauge step by step or delivers at once, depending on the mode. A
 * delivery freezes the vehicle, adds to a count shared through StaticVariable, and schedules the
 * hand-over. The plan's row for the level decides whether that count wins, and its hand-over entry
 * says which vehicle retires and which one comes in.
 */
#include "transport/LoadingPoint.h"

#include "core/PrefKeys.h"
#include "core/StaticVariable.h"
#include "core/StoredCounter.h"
#include "core/VehicleParts.h"
#include "platform/vehicles/vehicles.h"
#include "transport/GameController_Bike.h"
#include "transport/levelobjects.h"

namespace loadspot {

bool LoadingPoint::level_in_play() const { return !engine::runtime().scenes().load_pending(); }

// The ray starts inside the vehicle, so the vehicle's own body is left out; otherwise it could be
// hit before the ground or the spot.
std::optional<engine::RayHit> LoadingPoint::look_down() const {
  engine::RayFilter filter;
  filter.ignore = object().get_component_in_parent<engine::RigidBody>();
  return engine::raycast(object().position(), {0.0f, -1.0f, 0.0f}, RayLength, filter);
}

engine::Image* LoadingPoint::gauge() const {
  LevelHud* h = hud();
  if (!h || !h->ParkingImage) return nullptr;
  return h->ParkingImage->get_component_in_children<engine::Image>(true);
}

void LoadingPoint::show_gauge(bool shown) const {
  if (LevelHud* h = hud()) set_active(h->ParkingImage.get(), shown);
}

// Empty when there is no HUD, so a caller that gets a value may use hud() without checking it
// again.
std::optional<int32_t> LoadingPoint::level() const {
  if (LevelHud* h = hud()) return h->level;
  return std::nullopt;
}

// Disabling the spot's collider matters most for deliver_at_once(), which has no other guard of
// its own against counting the same spot again on the next frame.
void LoadingPoint::freeze(engine::Collider& spot) {
  set_active(VehicleParts::marker_of(object().parent()), false);
  if (auto* body = object().get_component_in_parent<engine::RigidBody>()) body->set_kinematic(true);
  spot.set_enabled(false);
}

void LoadingPoint::count_delivery() {
  StaticVariable::count += 1;
  engine::log().info("count= " + std::to_string(StaticVariable::count));
  // The hand-over is scheduled before the win is tested, so it is also queued after a winning
  // delivery and when the plan has no row for the level.
  if (StaticVariable::count >= 1) invoke(&LoadingPoint::NextCarSelection, HandOverDelay);

  const std::optional<int32_t> l = level();
  TransportSetup* s = setup();
  const TransportPlan::Level* row = l && s ? TransportPlan::row(s->plan(), *l) : nullptr;
  if (!row) return;
  // With two deliveries, the first brings the count to 1 and returns here, leaving it for the next
  // vehicle's detector; the second makes it 2 and wins.
  const bool won = row->deliveries == 1 || (row->deliveries == 2 && StaticVariable::count == 2);
  if (!won) return;

  // The HUD's won phase stops the clock.
  hud()->SuccessPannel();
  stop_controls_on_win(*s, *l);
  // A stored count at the top of the range stays there (one more would wrap and lock level 1).
  const int32_t unlocked = add_to_stored(mode().unlocked_key, 1, *l);
  // The count outlives this component, so it is cleared on a win to let the next level start from
  // zero.
  StaticVariable::count = 0;
  if (*l == 0 || *l == 15) engine::log().info("Level Index = " + std::to_string(unlocked));
  if (*l == 1 || *l == 16) engine::log().info("lock: " + std::to_string(unlocked));
}

engine::Component* LoadingPoint::detector_of(engine::Object* vehicle) const {
  return vehicle ? vehicle->get_component_in_children(type(), true) : nullptr;
}

void LoadingPoint::retire(int32_t r) {
  TransportSetup* s = setup();
  if (!s) return;
  engine::Object* end = s->end_position(r);
  set_active(end, false);
  engine::log().info("instacne endpoint" + (end ? end->name() : std::string("null")));
  if (engine::Component* d = detector_of(s->vehicle(r))) d->set_enabled(false);
}

// Counterpart of retire(): selects vehicle b, then shows its end position and enables its
// detector. The car's driver is enabled only on request, and only if the vehicle has a CarDriver.
void LoadingPoint::bring_in(int32_t b, bool enable_car) {
  TransportSetup* s = setup();
  if (!s) return;
  s->VehicleSelection(b);
  set_active(s->end_position(b), true);
  engine::Object* v = s->vehicle(b);
  if (engine::Component* d = detector_of(v)) d->set_enabled(true);
  if (enable_car && v)
    if (auto* car = v->get_component<vehicles::CarDriver>()) car->set_enabled(true);
}

void LoadingPoint::on_frame() {
  if (!level_in_play()) return;
  switch (mode().delivery) {
    case Delivery::gauge_fill:
      fill_gauge_over_spot();
      break;
    case Delivery::instant:
      deliver_at_once();
      break;
    case Delivery::none:
      break;
  }
}

void LoadingPoint::fill_gauge_over_spot() {
  const std::optional<engine::RayHit> hit = look_down();
  // A ray that hits nothing leaves the gauge as it stands; only a hit on something other than the
  // spot hides and empties it.
  if (!hit || !hit->collider) return;
  engine::Image* fill = gauge();
  if (!hit->object->compare_tag("ParkPoint")) {
    show_gauge(false);
    if (fill) fill->set_fill_amount(0.0f);
    return;
  }
  show_gauge(true);
  // Without a gauge image there is no measure of the time spent on the spot, so this mode delivers
  // nothing.
  if (!fill) return;
  fill->set_fill_amount(fill->fill_amount() + GaugeStep);
  if (fill->fill_amount() != 1.0f) return;

  engine::log().info("Enter Collider");
  fill->set_fill_amount(0.0f);
  freeze(*hit->collider);
  if (auto* car = object().get_component_in_parent<vehicles::CarDriver>()) {
    car->set_enabled(false);
    car->player_control = false;
  }
  count_delivery();
}

void LoadingPoint::deliver_at_once() {
  const std::optional<engine::RayHit> hit = look_down();
  if (!hit || !hit->collider || !hit->object->compare_tag("ParkPoint")) return;

  engine::log().info("collsion ho rahi");
  show_gauge(true);
  // The gauge is only for show here: the delivery counts even if there is no image.
  if (engine::Image* fill = gauge()) fill->set_fill_amount(fill->fill_amount() + 1.0f);
  engine::log().info("Enter Collider");
  freeze(*hit->collider);
  count_delivery();
}

void LoadingPoint::imgfalse() { show_gauge(false); }

void LoadingPoint::stop_controls_on_win(TransportSetup& s, int32_t level) {
  // The bike mode's first level is driven with the motorbike kit's controls.
  if (mode().vehicle == ModeVehicle::bike && level == 0) {
    if (auto* bike_setup = dynamic_cast<GameController_Bike*>(&s))
      set_active(bike_setup->BikeController.get(), false);
  } else {
    set_active(s.CarController.get(), false);
  }
}

// Runs after a delay, so the level and set-up are looked up afresh. The range check keeps the
// plan's hand-over lookups to levels 0 up to, but not including, Levels.
void LoadingPoint::NextCarSelection() {
  const std::optional<int32_t> l = level();
  TransportSetup* s = setup();
  if (!l || *l < 0 || *l >= TransportPlan::Levels || !s) return;
  switch (mode().vehicle) {
    case ModeVehicle::car:
      hand_over_car(*l, *s);
      break;
    case ModeVehicle::bike:
      hand_over_bike(*l, *s);
      break;
  }
}

void LoadingPoint::hand_over_car(int32_t level, TransportSetup& setup) {
  TransportSetup* s = &setup;
  const TransportPlan::HandOver h = TransportPlan::car_hand_over(level);

  retire(h.retired);
  if (engine::Object* retired = s->vehicle(h.retired)) {
    if (h.retired_view_off) set_active(VehicleParts::engine_sound_of(retired), false);
    if (h.retired_car_off)
      if (auto* car = retired->get_component<vehicles::CarDriver>()) car->set_enabled(false);
  }
  // Undoes the hiding done by freeze(), for hand-overs where this detector's own vehicle should
  // show its marker again.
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

void LoadingPoint::hand_over_bike(int32_t level, TransportSetup& setup) {
  auto* s = dynamic_cast<GameController_Bike*>(&setup);
  if (!s) return;
  const TransportPlan::HandOver h = TransportPlan::bike_hand_over(level);
  engine::Object* retired = s->vehicle(h.retired);
  engine::Object* brought_in = s->vehicle(h.brought_in);

  // Kit hand-overs also move the light and the bike camera from the old vehicle to the new one,
  // and return before the car-style steps below.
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
        camera->set_target(brought_in);
        camera->rebind();
      }
    imgfalse();
    // On the first level vehicle 1 is selected last, whichever vehicle the plan has just brought
    // in.
    if (level == 0) s->VehicleSelection(1);
    return;
  }

  retire(h.retired);
  if (h.retired_lights_off)
    if (VehicleParts* parts = VehicleParts::of(retired)) set_active(parts->lights.get(), false);
  if (h.own_marker_on)
    set_active(VehicleParts::marker_of(object().parent()), true);
  bring_in(h.brought_in, h.enable_brought_in);
  if (h.retired_lights_off) imgfalse();
}

ENGINE_REGISTER_COMPONENT(LoadingPoint, t) {
  t.op("NextCarSelection", &LoadingPoint::NextCarSelection);
}

}  // namespace loadspot
