/*
 * Turns collisions and barrier triggers into hits, and hits into lost stars or a failed level.
 * Both entry points run begin_hit, which remembers and highlights the object, and then end_hit,
 * which takes the star or fails the level, counts the hit and schedules the delayed calls. Those
 * calls work on shared fields (hurdles, orignal_material, the barrier queue), so begin_hit has to
 * fill them first. The failing hit freezes the vehicle at once and reports to the HUD later
 * through failure().
 */
#include "parking/CrashDetector.h"

#include <algorithm>

#include "core/Haptics.h"
#include "core/VehicleParts.h"

namespace loadspot {

void CrashDetector::set_active(const engine::ObjectRef& o, bool active) {
  if (engine::Object* obj = o.get()) obj->set_active(active);
}

// The object's own renderer wins; children are searched only when it has none.
engine::MeshRenderer* CrashDetector::renderer_of(engine::Object& o) const {
  if (auto* r = o.get_component<engine::MeshRenderer>()) return r;
  return o.get_component_in_children<engine::MeshRenderer>(true);
}

void CrashDetector::show(const std::vector<engine::MaterialRef>& look) {
  engine::Object* o = hurdles.get();
  if (!o) return;
  if (engine::MeshRenderer* r = renderer_of(*o)) r->materials = look;
}

void CrashDetector::on_collision_begin(const engine::Collision& collision) {
  if (!collision.object || !collision.object->compare_tag("Hurdles")) return;
  begin_hit(*collision.object);
  end_hit();
}

void CrashDetector::on_trigger_enter(engine::Collider& other) {
  engine::Object& o = other.object();
  if (!o.compare_tag("barrier")) return;
  begin_hit(o);
  // A barrier without an animator still counts as a hit; it just has nothing to stop or restart.
  if (auto* animator = o.get_component<engine::Animator>()) {
    barrier = &o;
    animator->set_enabled(false);
    stopped_barriers_.push_back(&o);
    invoke(&CrashDetector::wait, BarrierPauseSeconds);
  }
  // A barrier hit buzzes here in addition to the buzz in begin_hit.
  Haptics::buzz();
  end_hit();
}

void CrashDetector::begin_hit(engine::Object& other) {
  if (auto* sound = object().get_component<engine::AudioSource>()) sound->play();
  hurdles = &other;

  if (engine::MeshRenderer* r = renderer_of(other)) {
    auto known = std::find_if(own_looks_.begin(), own_looks_.end(),
                              [&](const OwnLook& l) { return l.object.get() == &other; });
    // While it shows the highlight, the object's own look is the one remembered earlier.
    const bool highlighted = !override_material.empty() && r->materials == override_material;
    // Without this case a second hit during the highlight phase would save the highlight as the
    // object's own look, and the blink would swap between two equal looks.
    if (highlighted && known != own_looks_.end()) {
      orignal_material = known->materials;
    } else {
      // The object shows a look other than the highlight, or has no remembered one, so what it
      // wears now is saved, replacing any older entry. This has to happen before the highlight is
      // put on below.
      orignal_material = r->materials;
      if (known != own_looks_.end()) {
        known->materials = orignal_material;
      } else {
        own_looks_.push_back({&other, orignal_material});
      }
    }
    r->materials = override_material;
  } else {
    // Clearing keeps the previous object's look from being carried over to this one.
    orignal_material.clear();
    warn("the hit object " + other.path() + " has no mesh renderer to highlight");
  }

  Haptics::buzz();
  set_active(hit_effects, true);
}

void CrashDetector::end_hit() {
  // The count is tested before it rises: hits one to three see 0, 1 and 2 and hide stars, and the
  // fourth sees 3, which is greater than 2, and fails the level.
  if (starscount > Stars - 1) {
    failing_branch();
  } else {
    stars(starscount);
  }
  ++starscount;
  invoke(&CrashDetector::hiteffectsfalse, HitEffectSeconds);
  // begin_hit has already put the highlight on, so the cycle begins with the half that restores
  // the own look.
  invoke(&CrashDetector::swap_material, BlinkSeconds);
}

void CrashDetector::stars(int32_t i) {
  // All images up to i are hidden again, not just image i: i = 2 covers 0, 1 and 2. A list that is
  // too short ends the loop with one warning.
  for (int32_t j = 0; j <= i; ++j) {
    if (static_cast<std::size_t>(j) >= image_stars.size()) {
      warn("image_stars has no entry " + std::to_string(j) + " (" +
           std::to_string(image_stars.size()) + " entries)");
      return;
    }
    set_active(image_stars[static_cast<std::size_t>(j)], false);
  }
}

// Each half schedules the other and reads `hurdles` when it runs, so after a new hit the blinking
// acts on the new object.
void CrashDetector::swap_material() {
  show(orignal_material);
  invoke(&CrashDetector::swap_material2, BlinkSeconds);
}

void CrashDetector::swap_material2() {
  show(override_material);
  invoke(&CrashDetector::swap_material, BlinkSeconds);
}

void CrashDetector::hiteffectsfalse() { set_active(hit_effects, false); }

void CrashDetector::show_failure_effect() {
  set_active(hit_effects, false);
  set_active(fail_effects, true);
}

void CrashDetector::failure() {
  set_active(fail_effects, false);
  if (LevelHud* h = hud()) {
    // The reason is handed over before OnFail, so the HUD has it when the failure is processed.
    h->lost_because(LevelHud::reason_hits);
    h->OnFail();
  } else {
    warn("no HUD controller runs to report the failure to");
  }
}

void CrashDetector::wait() {
  // Each call belongs to one stopped barrier, oldest first; called by hand with none pending it
  // starts `barrier` again.
  engine::ObjectRef next = barrier;
  // The pause is the same for every barrier, so calls come due in the order of the hits: with A
  // hit at 0 s and B at 1 s, the call at 3 s restarts A and the one at 4 s restarts B.
  if (!stopped_barriers_.empty()) {
    next = stopped_barriers_.front();
    stopped_barriers_.erase(stopped_barriers_.begin());
  }
  if (engine::Object* o = next.get())
    if (auto* animator = o->get_component<engine::Animator>()) animator->set_enabled(true);
}

void CrashDetector::failing_branch() {
  switch (mode().vehicle) {
    case ModeVehicle::car:
      freeze_car();
      break;
    case ModeVehicle::bike:
      freeze_bike();
      break;
  }
  // Scheduled for either vehicle, even if a part was missing, since the freeze steps only warn.
  invoke(&CrashDetector::failure, FailureDelaySeconds);
}

void CrashDetector::freeze_car() {
  if (engine::Object* sound = VehicleParts::engine_sound_of(&object())) {
    sound->set_active(false);
  } else {
    warn("the car has no engine sound to hide");
  }
  show_failure_effect();
  // The car's body is looked up on the detector's own object, unlike the bike's, which may sit on
  // a parent.
  if (auto* body = object().get_component<engine::RigidBody>()) {
    body->set_kinematic(true);
  } else {
    warn("the car has no rigid body to freeze");
  }
}

void CrashDetector::freeze_bike() {
  show_failure_effect();
  auto* body = object().get_component_in_parent<engine::RigidBody>();
  if (body) {
    body->set_kinematic(true);
  } else {
    warn("the bike has no rigid body to freeze");
  }
  // The rider is looked up from the object that carries the body, which may be a parent of the
  // detector's; without a body the search starts at the detector's own object.
  if (engine::Object* rider = VehicleParts::rider_of(body ? &body->object() : &object())) {
    rider->set_active(false);
  } else {
    warn("the bike has no rider to hide");
  }
}

ENGINE_REGISTER_COMPONENT(CrashDetector, t) {
  t.field("override_material", &CrashDetector::override_material)
      .field("image_stars", &CrashDetector::image_stars)
      .field("starscount", &CrashDetector::starscount)
      .field("barrier", &CrashDetector::barrier)
      .field("hurdles", &CrashDetector::hurdles)
      .field("orignal_material", &CrashDetector::orignal_material)
      .field("hit_effects", &CrashDetector::hit_effects)
      .field("fail_effects", &CrashDetector::fail_effects)
      .op("stars", &CrashDetector::stars)
      .op("swap_material", &CrashDetector::swap_material)
      .op("swap_material2", &CrashDetector::swap_material2)
      .op("hiteffectsfalse", &CrashDetector::hiteffectsfalse)
      .op("failure", &CrashDetector::failure)
      .op("wait", &CrashDetector::wait);
}

}  // namespace loadspot
