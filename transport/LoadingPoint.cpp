#include "transport/LoadingPoint.h"

#include "core/PrefKeys.h"
#include "core/StaticVariable.h"
#include "core/StoredCounter.h"
#include "core/VehicleParts.h"
#include "platform/vehicles/vehicles.h"

namespace loadspot {

bool LoadingPoint::level_in_play() const { return !engine::runtime().scenes().load_pending(); }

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

std::optional<int32_t> LoadingPoint::level() const {
  if (LevelHud* h = hud()) return h->level;
  return std::nullopt;
}

void LoadingPoint::freeze(engine::Collider& spot) {
  set_active(VehicleParts::marker_of(object().parent()), false);
  if (auto* body = object().get_component_in_parent<engine::RigidBody>()) body->set_kinematic(true);
  spot.set_enabled(false);
}

void LoadingPoint::count_delivery() {
  StaticVariable::count += 1;
  engine::log().info("count= " + std::to_string(StaticVariable::count));
  if (StaticVariable::count >= 1) invoke(&LoadingPoint::NextCarSelection, HandOverDelay);

  const std::optional<int32_t> l = level();
  TransportSetup* s = setup();
  const TransportPlan::Level* row = l && s ? TransportPlan::row(s->plan(), *l) : nullptr;
  if (!row) return;
  const bool won = row->deliveries == 1 || (row->deliveries == 2 && StaticVariable::count == 2);
  if (!won) return;

  // The HUD's won phase stops the clock.
  hud()->SuccessPannel();
  stop_controls_on_win(*s, *l);
  // A stored count at the top of the range stays there (one more would wrap and lock level 1).
  const int32_t unlocked = add_to_stored(mode().unlocked_key, 1, *l);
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

ENGINE_REGISTER_COMPONENT(LoadingPoint, t) {
  t.op("NextCarSelection", &LoadingPoint::NextCarSelection);
}

}  // namespace loadspot
