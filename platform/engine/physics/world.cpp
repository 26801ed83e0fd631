// The physics world: keeps Bullet in step with the scene's colliders and rigid bodies, steps it,
// and turns its contacts into trigger and collision events.

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/physics/bullet.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/physics/shapes.h"
#include "platform/engine/walk.h"

namespace engine {

namespace {

// Collision groups: what may pair with what. Statics meet only things that move; rays see all.
enum Group : int {
  g_body = 1,            // the solid colliders of a rigid body (one compound)
  g_static = 2,          // a solid collider without a rigid body
  g_static_trigger = 4,  // a trigger without a rigid body
  g_body_trigger = 8,    // a trigger that rides on a rigid body
  g_ray = 16,
};
constexpr int g_all = g_body | g_static | g_static_trigger | g_body_trigger | g_ray;
constexpr int g_triggers = g_static_trigger | g_body_trigger;

// Both sides of a pair must accept each other. A static asks for bodies, body triggers and rays,
// so a static with a static trigger is refused, while a body is accepted with either.
int mask_of(int group) {
  return (group == g_body || group == g_body_trigger) ? g_all : (g_body | g_body_trigger | g_ray);
}

// Packs an id into one number, index above generation, so that ids can key maps and be sorted.
// Index 3, generation 2 gives 0x300000002; fixed_step() unpacks pair keys the same way for exit
// events.
uint64_t key_of(Id id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

// A contact counts as touching from this distance on (Bullet keeps points a little apart too).
constexpr btScalar touch_distance = 0.001f;

struct BodyEntry;

// A collider the world knows, in one of three forms. Without a body it has its own Bullet object,
// solid or trigger. With a body, a solid is a child of the compound and needs no object, while a
// trigger keeps an object that place_riders() moves. seen_version is the object's transform
// version at the last look; a difference means that it has moved since.
struct ColliderEntry {
  Id id;
  BodyEntry* body = nullptr;  // the body it belongs to, or none (static)
  bool trigger = false;
  int group = 0;
  int child = -1;  // index in the body's compound (solid colliders of a body)
  BuiltShape shape;
  std::unique_ptr<btCollisionObject> object;       // a static collider's or a trigger's own object
  btTransform local = btTransform::getIdentity();  // in the body's frame, or the world's
  glm::vec3 scale{1.0f};
  uint32_t revision = 0;
  uint64_t seen_version = 0;
  bool in_world = false;
};

// The Bullet side of one rigid body. The rigid object is made at the first live rebuild and kept
// until the entry goes, so pointers from bullet_body() stay the same; the compound is made anew at
// each live rebuild, with its children in the order of solids.
struct BodyEntry {
  Id id;
  Handle<Object> object;
  std::unique_ptr<btRigidBody> rigid;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderEntry*> solids;    // in compound order
  std::vector<ColliderEntry*> triggers;  // riding on the body
  bool in_world = false;
  bool kinematic = false;
  // No clamped mass equals -1, so the first apply_properties() sets everything up; rebuild() puts
  // -1 back for the same effect.
  float mass = -1.0f, drag = -1.0f, angular_drag = -1.0f;
  bool gravity = true;
  glm::vec3 com{0.0f};  // centre of mass, object frame (object scale applied)
  uint64_t seen_version = 0;
  btVector3 velocity_before{0, 0, 0};  // at the start of the last step
};

bool present(const ColliderEntry& e) { return e.body ? e.body->in_world : e.in_world; }

// What a Bullet collision object stands for: its user pointer.
struct Owner {
  BodyEntry* body = nullptr;          // a body's compound, or the body a trigger rides on
  ColliderEntry* collider = nullptr;  // a static collider or a trigger
};

glm::vec3 lossy_scale(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

btTransform frame_of(glm::vec3 origin, glm::quat rotation) {
  return btTransform(to_bt(glm::normalize(rotation)), to_bt(origin));
}

// A collider's frame in the world: its object's rotation, at its centre; and its world scale.
btTransform collider_frame(const Collider& c, glm::vec3& scale) {
  const Object& o = c.object();
  glm::mat4 m = o.world_matrix();
  scale = lossy_scale(m);
  return frame_of(glm::vec3(m * glm::vec4(c.center, 1.0f)), o.rotation());
}

// Places the frame at the centre of mass, since that is where a Bullet body has its origin. The
// scaled offset goes out in com so that fixed_step() can get back from this frame to the object's
// own position.
btTransform body_frame(const RigidBody& rb, glm::vec3& com) {
  const Object& o = rb.object();
  glm::mat4 m = o.world_matrix();
  com = lossy_scale(m) * rb.center_of_mass;
  return frame_of(glm::vec3(m * glm::vec4(rb.center_of_mass, 1.0f)), o.rotation());
}

// Takes the absolute value of the dot product because q and -q are the same rotation. Origins may
// differ by up to 1e-5, as length2() is squared; the slack keeps rounding from passing for a
// change and forcing a rebuild.
bool same(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

bool same(glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-5f; }

// Bullet multiplies velocity by (1 - damping) to the power of dt. With 1 - exp(-drag) that makes
// exp(-drag * dt): drag 1 gives damping 0.632, and a step of 0.02 s keeps 98 percent of the speed.
float damping_of(float drag) {
  return drag <= 0.0f ? 0.0f : std::clamp(1.0f - std::exp(-drag), 0.0f, 1.0f);
}

// Finds the collider behind a contact or ray hit. For an object of its own the index is passed
// over, since on a triangle mesh it counts triangles. For a compound it is the child's index,
// which equals the position in solids; an index out of range is accepted only when the body has a
// single solid. Callers skip a null result.
ColliderEntry* resolve(const Owner* o, int index) {
  if (!o) return nullptr;
  if (o->collider) return o->collider;
  if (!o->body) return nullptr;
  const auto& solids = o->body->solids;
  if (index >= 0 && static_cast<std::size_t>(index) < solids.size())
    return solids[static_cast<std::size_t>(index)];
  return solids.size() == 1 ? solids[0] : nullptr;
}

const Owner* owner_of(const btCollisionObject* o) {
  return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr;
}

// Static colliders never pair with each other; a body never pairs with the triggers it carries.
struct PairFilter : btOverlapFilterCallback {
  // Both group tests must pass. The owner test then refuses two objects of one body, which the
  // groups alone would allow between a body and its own triggers, or between two of those
  // triggers.
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    const Owner* oa = owner_of(static_cast<btCollisionObject*>(a->m_clientObject));
    const Owner* ob = owner_of(static_cast<btCollisionObject*>(b->m_clientObject));
    return !(oa && ob && oa->body && oa->body == ob->body);
  }
};

struct PairKey {
  uint64_t a, b;
  auto operator<=>(const PairKey&) const = default;
};

// Holds ids, not pointers, because a handler called for one event may destroy the colliders of a
// later one.
struct Event {
  enum Kind { enter, exit, collision } kind;
  Id a, b;
  glm::vec3 point{0.0f}, normal_on_b{0.0f}, velocity_a{0.0f}, velocity_b{0.0f};
};

}  // namespace

struct PhysicsWorld::State {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::unordered_map<uint64_t, std::unique_ptr<ColliderEntry>> colliders;
  std::unordered_map<uint64_t, std::unique_ptr<BodyEntry>> bodies;
  std::unordered_map<const void*, std::unique_ptr<Owner>> owners;  // by the Bullet object
  std::vector<BodyEntry*> live_bodies;       // in the world, in the order they came
  std::vector<ColliderEntry*> live_statics;  // static colliders and static triggers in the world
  std::vector<Id> dirty;
  std::set<uint64_t> dirty_set;
  uint64_t seen_epoch = ~uint64_t{0};
  std::map<PairKey, bool> pairs;  // pairs in contact -> is a trigger pair
  std::set<uint64_t> reported;    // colliders whose problem has been logged

  State() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // With this off, Bullet refreshes the bounds of active objects only, which is why
    // place_static() and follow() call updateSingleAabb() themselves.
    world.setForceUpdateAllAabbs(false);
  }
  // The maps are declared after world and so are destroyed before it; an object left in would be
  // reached by the world's destructor after it was freed.
  ~State() {
    // Take everything out of Bullet before the objects go.
    for (int k = world.getNumCollisionObjects() - 1; k >= 0; --k)
      world.removeCollisionObject(world.getCollisionObjectArray()[k]);
  }

  // Ties a Bullet object to its entries through the user pointer, which is what contacts, the pair
  // filter and rays go by. Owners are keyed by address, so code that frees a Bullet object also
  // erases its owner.
  Owner* own(btCollisionObject* o, BodyEntry* b, ColliderEntry* c) {
    auto& slot = owners[o];
    if (!slot) slot = std::make_unique<Owner>();
    slot->body = b;
    slot->collider = c;
    o->setUserPointer(slot.get());
    return slot.get();
  }

  void mark(Id id) {
    if (dirty_set.insert(key_of(id)).second) dirty.push_back(id);
  }

  void report(const Collider& c, const std::string& problem) {
    if (problem.empty() || !reported.insert(key_of(c.id())).second) return;
    log().warning(std::string(Log::engine_prefix) + "collider on " + c.object().path() + ": " +
                  problem);
  }

  BodyEntry* body_entry(Id id) {
    auto it = bodies.find(key_of(id));
    return it == bodies.end() ? nullptr : it->second.get();
  }
  ColliderEntry* collider_entry(Id id) {
    auto it = colliders.find(key_of(id));
    return it == colliders.end() ? nullptr : it->second.get();
  }

  // Forgets contacts without queueing an exit event. If the collider touches the same thing later,
  // the pair is new again and raises its enter or collision.
  void drop_pairs(Id id) {
    uint64_t k = key_of(id);
    for (auto it = pairs.begin(); it != pairs.end();) {
      if (it->first.a == k || it->first.b == k) {
        it = pairs.erase(it);
      } else {
        ++it;
      }
    }
  }

  // --- static colliders ---------------------------------------------------------------------

  void remove_static(ColliderEntry& e) {
    if (e.in_world && e.object) {
      world.removeCollisionObject(e.object.get());
      live_statics.erase(std::remove(live_statics.begin(), live_statics.end(), &e),
                         live_statics.end());
    }
    e.in_world = false;
  }

  // Moves a static collider to where its object now is. A changed scale needs a new shape:
  // assigning e.shape frees the old one, so the object leaves the world first and comes back only
  // if it was in. This rewrites live_statics, which is why follow_moves() walks a copy.
  void place_static(ColliderEntry& e, const Collider& c) {
    glm::vec3 scale;
    btTransform t = collider_frame(c, scale);
    if (!same(scale, e.scale) || !e.shape.shape) {
      bool was = e.in_world;
      remove_static(e);
      e.scale = scale;
      e.shape = build_shape(c, scale, false);
      report(c, e.shape.problem);
      e.object->setCollisionShape(e.shape.shape.get());
      if (was) add_static(e);
    }
    e.local = t;
    e.object->setWorldTransform(t);
    e.object->setInterpolationWorldTransform(t);
    if (e.in_world) world.updateSingleAabb(e.object.get());
    e.seen_version = c.object().transform_version();
  }

  void add_static(ColliderEntry& e) {
    if (e.in_world) return;
    world.addCollisionObject(e.object.get(), e.group, mask_of(e.group));
    e.in_world = true;
    live_statics.push_back(&e);
  }

  // Builds the entry from nothing, so the caller must already have taken an older object out of
  // the world and erased its owner, as refresh_collider() does. The owner is set before
  // add_static() because the pair filter may ask for it as soon as the object is in.
  void make_static(ColliderEntry& e, const Collider& c) {
    e.body = nullptr;
    e.child = -1;
    e.trigger = c.is_trigger;
    e.group = c.is_trigger ? g_static_trigger : g_static;
    e.revision = c.revision();
    glm::vec3 scale;
    btTransform t = collider_frame(c, scale);
    e.scale = scale;
    e.shape = build_shape(c, scale, false);
    report(c, e.shape.problem);
    e.object = std::make_unique<btCollisionObject>();
    e.object->setCollisionShape(e.shape.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.is_trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    e.object->setCollisionFlags(flags);
    e.object->setFriction(0.6f);
    e.object->setActivationState(ISLAND_SLEEPING);
    e.object->setWorldTransform(t);
    e.object->setInterpolationWorldTransform(t);
    e.local = t;
    own(e.object.get(), nullptr, &e);
    add_static(e);
    e.seen_version = c.object().transform_version();
  }

  // --- bodies -------------------------------------------------------------------------------

  void take_out(BodyEntry& b) {
    if (b.in_world) {
      world.removeRigidBody(b.rigid.get());
      live_bodies.erase(std::remove(live_bodies.begin(), live_bodies.end(), &b), live_bodies.end());
      b.in_world = false;
    }
    for (ColliderEntry* t : b.triggers)
      if (t->in_world) {
        world.removeCollisionObject(t->object.get());
        t->in_world = false;
      }
  }

  // Where a body's triggers are, from the body.
  void place_riders(BodyEntry& b) {
    const btTransform& frame = b.rigid->getWorldTransform();
    for (ColliderEntry* t : b.triggers) {
      btTransform w = frame * t->local;
      t->object->setWorldTransform(w);
      t->object->setInterpolationWorldTransform(w);
    }
  }

  // Gathers the colliders that make up a body, walking down from its object. An inactive object
  // ends the walk for its whole subtree, and so does a child with another rigid body.
  void collect(const Object& o, const RigidBody& rb, std::vector<Collider*>& out) {
    if (!o.active_in_scene()) return;
    for (const auto& comp : o.components()) {
      auto* c = dynamic_cast<Collider*>(comp.get());
      if (c && c->created() && c->active_and_enabled() && c->attached_body() == &rb)
        out.push_back(c);
    }
    for (const auto& child : o.children()) {
      auto* other = child->get_component<RigidBody>();
      if (other && other != &rb) continue;  // its colliders are that body's
      collect(*child, rb, out);
    }
  }

  // Rebuilds a body from the colliders now under it, and puts it in or out of the world.
  void rebuild(BodyEntry& b) {
    auto* rb = static_cast<RigidBody*>(component_table().get(b.id));
    std::vector<ColliderEntry*> before = b.solids;
    before.insert(before.end(), b.triggers.begin(), b.triggers.end());
    bool was_in = b.in_world;
    take_out(b);
    b.solids.clear();
    b.triggers.clear();
    std::vector<Collider*> found;
    bool live = rb && rb->created() && rb->active_and_enabled();
    if (live) collect(rb->object(), *rb, found);

    glm::vec3 com;
    btTransform frame = live ? body_frame(*rb, com) : btTransform::getIdentity();
    btTransform to_local = frame.inverse();
    for (Collider* c : found) {
      auto& slot = colliders[key_of(c->id())];
      if (!slot) {
        slot = std::make_unique<ColliderEntry>();
        slot->id = c->id();
      }
      ColliderEntry& e = *slot;
      if (e.body && e.body != &b) mark(e.body->id);  // it moved over from another body
      if (!e.body) remove_static(e);
      glm::vec3 scale;
      btTransform w = collider_frame(*c, scale);
      bool trigger = c->is_trigger;
      // The shape depends on more than size: one built for a static collider may be a triangle
      // mesh, while a carried one must be a hull, so a change of body also calls for a new shape.
      if (!e.shape.shape || !same(scale, e.scale) || e.revision != c->revision() ||
          e.trigger != trigger || e.body != &b) {
        e.shape = build_shape(*c, scale, true);
        report(*c, e.shape.problem);
        e.scale = scale;
        e.revision = c->revision();
      }
      e.body = &b;
      e.trigger = trigger;
      // Relative to the centre of mass, the origin of the compound: without rotation, a collider
      // centre at height 1 and a centre of mass at -0.5 give a local height of 1.5.
      e.local = to_local * w;
      e.seen_version = c->object().transform_version();
      if (trigger) {
        e.group = g_body_trigger;
        e.child = -1;
        if (!e.object) e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.shape.get());
        e.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        e.object->setActivationState(DISABLE_DEACTIVATION);
        own(e.object.get(), &b, &e);
        b.triggers.push_back(&e);
      } else {
        e.group = g_body;
        if (e.object) {
          owners.erase(e.object.get());
          e.object.reset();
        }
        // The compound below is filled in this same order, so this number is the child index that
        // contacts and rays report to resolve().
        e.child = static_cast<int>(b.solids.size());
        b.solids.push_back(&e);
      }
    }
    // Colliders that left the body find their own place again.
    for (ColliderEntry* e : before) {
      // The test of e->body leaves alone an entry that another body has since claimed. The others
      // lose object, owner and shape, and mark() lets the next round decide whether they become
      // static, join another body or disappear.
      if (e->body == &b && std::find(b.solids.begin(), b.solids.end(), e) == b.solids.end() &&
          std::find(b.triggers.begin(), b.triggers.end(), e) == b.triggers.end()) {
        e->body = nullptr;
        e->child = -1;
        if (e->object) {
          owners.erase(e->object.get());
          e->object.reset();
        }
        e->shape = BuiltShape{};
        mark(e->id);
      }
    }
    if (!live) {
      b.in_world = false;
      return;
    }

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (ColliderEntry* e : b.solids) compound->addChildShape(e->local, e->shape.shape.get());
    if (!b.rigid) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, compound.get());
      info.m_friction = 0.6f;
      b.rigid = std::make_unique<btRigidBody>(info);
      own(b.rigid.get(), &b, nullptr);
      was_in = false;
    }
    b.rigid->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    b.object = &rb->object();
    b.com = com;
    // A body already in keeps its pose and velocity, so adding a collider to a moving body does
    // not stop it.
    if (!was_in) {
      // Coming in (again): from where its object is, at rest unless code gave it a velocity.
      b.rigid->setWorldTransform(frame);
      b.rigid->setInterpolationWorldTransform(frame);
      b.rigid->setLinearVelocity(to_bt(rb->velocity_set_ ? rb->velocity_ : glm::vec3(0.0f)));
      b.rigid->setAngularVelocity(
          to_bt(rb->angular_velocity_set_ ? rb->angular_velocity_ : glm::vec3(0.0f)));
      b.rigid->clearForces();
    }
    b.mass = -1.0f;  // apply the properties again
    apply_properties(b, *rb);
    world.addRigidBody(b.rigid.get(), g_body, mask_of(g_body));
    b.in_world = true;
    live_bodies.push_back(&b);
    for (ColliderEntry* t : b.triggers) {
      world.addCollisionObject(t->object.get(), g_body_trigger, mask_of(g_body_trigger));
      t->in_world = true;
    }
    place_riders(b);
    b.seen_version = rb->object().transform_version();
  }

  // Mass, kinematic flag, gravity and drag, when they changed.
  void apply_properties(BodyEntry& b, const RigidBody& rb) {
    btRigidBody& r = *b.rigid;
    bool kinematic = rb.is_kinematic();
    float mass = std::max(rb.mass, 1e-3f);
    if (b.mass != mass || b.kinematic != kinematic || b.gravity != rb.use_gravity) {
      bool in = b.in_world;
      // Bullet sorts a body by its static flag when it is added, so a switch between kinematic and
      // dynamic goes through removing and adding.
      if (in && b.kinematic != kinematic) world.removeRigidBody(&r);
      if (kinematic) {
        r.setCollisionFlags((r.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                            ~btCollisionObject::CF_STATIC_OBJECT);
        r.setMassProps(0.0f, btVector3(0, 0, 0));
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        r.setActivationState(DISABLE_DEACTIVATION);
      } else {
        r.setCollisionFlags(r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        btVector3 inertia(0, 0, 0);
        if (b.compound && b.compound->getNumChildShapes() > 0) {
          b.compound->calculateLocalInertia(mass, inertia);
        } else {
          inertia = btVector3(1, 1, 1) * (mass * 0.1f);
        }
        r.setMassProps(mass, inertia);
        // setActivationState() does not leave DISABLE_DEACTIVATION, the state a kinematic body is
        // in, so the change has to be forced.
        r.forceActivationState(ACTIVE_TAG);
        r.setDeactivationTime(0);
      }
      if (rb.use_gravity) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(world.getGravity());
      } else {
        // The flag is needed besides the zero value: without it Bullet would give the body the
        // world's gravity again when it is next added.
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0, 0, 0));
      }
      r.updateInertiaTensor();
      if (in && b.kinematic != kinematic) world.addRigidBody(&r, g_body, mask_of(g_body));
      b.mass = mass;
      b.kinematic = kinematic;
      b.gravity = rb.use_gravity;
      // Fast bodies sweep a sphere so that they do not pass through thin walls.
      btVector3 lo, hi;
      // The thinnest half extent sets both numbers. A compound of 2 by 1 by 4 has half extents 1,
      // 0.5 and 2, so the sweep begins when a step moves it more than 0.5, and uses a sphere of
      // radius 0.25.
      if (b.compound && b.compound->getNumChildShapes() > 0) {
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        btScalar smallest = std::min(half.x(), std::min(half.y(), half.z()));
        r.setCcdMotionThreshold(smallest);
        r.setCcdSweptSphereRadius(smallest * 0.5f);
      }
    }
    if (b.drag != rb.drag || b.angular_drag != rb.angular_drag) {
      r.setDamping(damping_of(rb.drag), damping_of(rb.angular_drag));
      b.drag = rb.drag;
      b.angular_drag = rb.angular_drag;
    }
  }

  // Lets go of a collider at once, because its component is going away. It is taken off the body's
  // list before the entry is freed, and the body is marked so that its compound is rebuilt without
  // it. An id that is not a collider's is passed over.
  void forget_collider(Id id) {
    auto it = colliders.find(key_of(id));
    if (it == colliders.end()) return;
    ColliderEntry& e = *it->second;
    if (e.body) {
      mark(e.body->id);
      auto& list = e.trigger ? e.body->triggers : e.body->solids;
      list.erase(std::remove(list.begin(), list.end(), &e), list.end());
      if (e.in_world && e.object) world.removeCollisionObject(e.object.get());
      e.in_world = false;
    } else {
      remove_static(e);
    }
    if (e.object) owners.erase(e.object.get());
    drop_pairs(id);
    colliders.erase(it);
  }

  void forget_body(Id id) {
    auto it = bodies.find(key_of(id));
    if (it == bodies.end()) return;
    BodyEntry& b = *it->second;
    take_out(b);
    for (ColliderEntry* e : b.solids) {
      e->body = nullptr;
      e->child = -1;
      e->shape = BuiltShape{};
      mark(e->id);
    }
    for (ColliderEntry* e : b.triggers) {
      e->body = nullptr;
      if (e->object) owners.erase(e->object.get());
      e->object.reset();
      e->shape = BuiltShape{};
      mark(e->id);
    }
    if (b.rigid) owners.erase(b.rigid.get());
    bodies.erase(it);
  }

  // A collider's place: in its body, on its own, or nowhere.
  void refresh_collider(Collider& c, std::vector<BodyEntry*>& rebuild_list) {
    ColliderEntry* e = collider_entry(c.id());
    bool live = c.created() && c.active_and_enabled();
    RigidBody* rb = live ? c.attached_body() : nullptr;
    bool body_live = rb && rb->created() && rb->active_and_enabled();
    if (e && e->body) rebuild_list.push_back(e->body);  // it leaves or changes there
    if (!live || (rb && !body_live)) {
      if (e && !e->body) {
        remove_static(*e);
        if (e->object) owners.erase(e->object.get());
        drop_pairs(c.id());
        colliders.erase(key_of(c.id()));
      } else if (e) {
        // The entry stays for now, since the body still points at it: rebuild() releases and marks
        // it, and the next round comes through the branch above and erases it.
        drop_pairs(c.id());
      }
      return;
    }
    if (rb) {
      BodyEntry* b = body_entry(rb->id());
      if (!b) {
        auto made = std::make_unique<BodyEntry>();
        made->id = rb->id();
        b = made.get();
        bodies[key_of(rb->id())] = std::move(made);
      }
      rebuild_list.push_back(b);
      return;
    }
    // Static: build it anew when it changed, else leave it.
    if (e && !e->body && e->in_world && e->revision == c.revision() && e->trigger == c.is_trigger)
      return;
    if (e && !e->body) {
      remove_static(*e);
      if (e->object) owners.erase(e->object.get());
    }
    auto& slot = colliders[key_of(c.id())];
    if (!slot) {
      slot = std::make_unique<ColliderEntry>();
      slot->id = c.id();
    }
    make_static(*slot, c);
  }

  void refresh_body(RigidBody& rb, std::vector<BodyEntry*>& rebuild_list) {
    BodyEntry* b = body_entry(rb.id());
    if (!b) {
      auto made = std::make_unique<BodyEntry>();
      made->id = rb.id();
      b = made.get();
      bodies[key_of(rb.id())] = std::move(made);
    }
    if (!(rb.created() && rb.active_and_enabled()))
      for (ColliderEntry* e : b->solids) drop_pairs(e->id);
    rebuild_list.push_back(b);
  }

  // Works in rounds because a rebuild marks others: a collider released by one body is placed in
  // the next round. The swap gives each round its own list, so marks made meanwhile wait their
  // turn. After 16 rounds, what is left stays queued for the next call.
  void process_dirty() {
    for (int round = 0; round < 16 && !dirty.empty(); ++round) {
      std::vector<Id> ids;
      ids.swap(dirty);
      dirty_set.clear();
      std::vector<BodyEntry*> rebuild_list;
      for (Id id : ids) {
        Component* c = component_table().get(id);
        if (auto* rb = dynamic_cast<RigidBody*>(c)) {
          refresh_body(*rb, rebuild_list);
        } else if (auto* col = dynamic_cast<Collider*>(c)) {
          refresh_collider(*col, rebuild_list);
        } else {
          // No component is left to tell the kind from, so both are tried; each passes over an id
          // it does not hold.
          forget_collider(id);
          forget_body(id);
        }
      }
      std::vector<BodyEntry*> done;
      for (BodyEntry* b : rebuild_list) {
        if (std::find(done.begin(), done.end(), b) != done.end()) continue;
        done.push_back(b);
        if (component_table().get(b->id)) rebuild(*b);
      }
    }
  }

  // A body whose object (or a collider below it) code has moved since the last look.
  void follow(BodyEntry& body) {
    BodyEntry* b = &body;
    auto* rb = static_cast<RigidBody*>(component_table().get(b->id));
    Object* o = b->object.get();
    if (!rb || !o) return;
    bool moved = o->transform_version() != b->seen_version;
    bool reshaped = false;
    if (moved) {
      glm::vec3 com;
      btTransform frame = body_frame(*rb, com);
      btTransform to_local = frame.inverse();
      for (auto* list : {&b->solids, &b->triggers})
        for (ColliderEntry* e : *list) {
          auto* c = static_cast<Collider*>(component_table().get(e->id));
          if (!c) continue;
          if (c->object().transform_version() == e->seen_version && &c->object() != o) continue;
          glm::vec3 scale;
          btTransform w = collider_frame(*c, scale);
          // A collider that moved along keeps its place in the body's frame: with the body going
          // from x 0 to 5 and the collider from 1 to 6, the local x stays 1 and nothing is
          // rebuilt.
          if (!same(to_local * w, e->local) || !same(scale, e->scale)) reshaped = true;
          e->seen_version = c->object().transform_version();
        }
      if (!same(com, b->com)) reshaped = true;
      btRigidBody& r = *b->rigid;
      r.setWorldTransform(frame);
      // A kinematic body keeps its last pose for Bullet to tell its velocity from, so that it
      // shoves what is in its way; physics_place stops it.
      if (!r.isKinematicObject()) {
        r.setInterpolationWorldTransform(frame);
        r.activate(true);
      }
      b->seen_version = o->transform_version();
      place_riders(*b);
      // Rays before the next step find it where it now is.
      if (b->in_world) world.updateSingleAabb(&r);
      for (ColliderEntry* t : b->triggers)
        if (t->in_world) world.updateSingleAabb(t->object.get());
      if (reshaped) mark(b->id);
      return;
    }
    // The body stayed: a collider below it may have moved on its own.
    for (auto* list : {&b->solids, &b->triggers})
      for (ColliderEntry* e : *list) {
        auto* c = static_cast<Collider*>(component_table().get(e->id));
        if (c && c->object().transform_version() != e->seen_version) {
          mark(b->id);
          e->seen_version = c->object().transform_version();
        }
      }
  }

  // Objects moved by code since the last look.
  void follow_moves() {
    for (BodyEntry* b : live_bodies) follow(*b);
    for (ColliderEntry* e : std::vector<ColliderEntry*>(live_statics)) {
      auto* c = static_cast<Collider*>(component_table().get(e->id));
      if (c && c->object().transform_version() != e->seen_version) place_static(*e, *c);
    }
  }
};

// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() { runtime().add_hook(this); }

PhysicsWorld::~PhysicsWorld() {
  runtime().remove_hook(this);
  delete state_;
}

PhysicsWorld& physics() {
  // Never destroyed: the runtime still tears scenes down (and colliders report it) at exit.
  static auto* world = new PhysicsWorld();
  return *world;
}

namespace {
// Calls physics() while the program's globals are set up, so that the frame hook is in place even
// if no code asks for the world.
[[maybe_unused]] const bool physics_installed = (physics(), true);
}

// Creates the Bullet world on first use. Until then notify() ignores changes, because the walk
// here marks what the active objects hold and the next process_dirty() builds entries for it.
PhysicsWorld::State& PhysicsWorld::state() {
  if (!state_) {
    state_ = new State();
    state_->world.setGravity(to_bt(gravity_));
    // Everything already in the scene takes part from now on.
    walk_objects(Walk::active, [&](Object& o) {
      for (const auto& c : o.components())
        if (dynamic_cast<Collider*>(c.get()) || dynamic_cast<RigidBody*>(c.get()))
          state_->mark(c->id());
    });
  }
  return *state_;
}

void PhysicsWorld::set_gravity(glm::vec3 g) {
  gravity_ = g;
  if (!state_) return;
  state_->world.setGravity(to_bt(g));
  // Bullet's own setGravity() passes over sleeping bodies, so the bodies that use gravity are told
  // here as well.
  for (BodyEntry* b : state_->live_bodies)
    if (b->gravity) b->rigid->setGravity(to_bt(g));
}

void PhysicsWorld::notify(const Component& c) {
  if (state_) state_->mark(c.id());
}

// Takes two passes: queued changes first, so that the live lists are right, then moves, which may
// mark bodies whose parts shifted. The epoch check skips the search when no object has moved.
void PhysicsWorld::sync() {
  State& s = state();
  if (!s.dirty.empty()) s.process_dirty();
  if (Object::transform_epoch() != s.seen_epoch) {
    s.follow_moves();
    if (!s.dirty.empty()) s.process_dirty();
    s.seen_epoch = Object::transform_epoch();
  }
}

std::size_t PhysicsWorld::body_count() const { return state_ ? state_->live_bodies.size() : 0; }

std::size_t PhysicsWorld::collider_count() const {
  if (!state_) return 0;
  std::size_t n = state_->live_statics.size();
  for (BodyEntry* b : state_->live_bodies) n += b->solids.size() + b->triggers.size();
  return n;
}

// Hands over what code asked of the bodies, simulates, writes poses back, compares contacts with
// the pairs of earlier steps, and calls the handlers. Handlers come last so that they see the
// finished poses of the step.
void PhysicsWorld::fixed_step(float dt) {
  if (dt <= 0.0f) return;
  sync();
  State& s = *state_;

  // What code asked of the bodies since the last step.
  for (BodyEntry* b : s.live_bodies) {
    auto* rb = static_cast<RigidBody*>(component_table().get(b->id));
    if (!rb) continue;
    s.apply_properties(*b, *rb);
    btRigidBody& r = *b->rigid;
    // Requests made of a kinematic body are thrown away: the fields are cleared below whether or
    // not they were used.
    if (!b->kinematic) {
      bool woken = false;
      if (rb->velocity_set_) {
        r.setLinearVelocity(to_bt(rb->velocity_));
        woken = true;
      }
      if (rb->angular_velocity_set_) {
        r.setAngularVelocity(to_bt(rb->angular_velocity_));
        woken = true;
      }
      if (rb->pending_force_ != glm::vec3(0.0f)) {
        r.applyCentralForce(to_bt(rb->pending_force_));
        woken = true;
      }
      if (rb->pending_torque_ != glm::vec3(0.0f)) {
        r.applyTorque(to_bt(rb->pending_torque_));
        woken = true;
      }
      for (const auto& pf : rb->pending_point_forces_) {
        r.applyForce(to_bt(pf.force), to_bt(pf.point) - r.getCenterOfMassPosition());
        woken = true;
      }
      if (woken) r.activate(true);
    }
    rb->velocity_set_ = rb->angular_velocity_set_ = false;
    rb->pending_force_ = rb->pending_torque_ = glm::vec3(0.0f);
    rb->pending_point_forces_.clear();
    // Taken before the solver changes it, so a collision event reports the speed going into the
    // impact and not the one left after the bounce.
    b->velocity_before = r.getLinearVelocity();
  }

  // Zero substeps makes Bullet advance once by exactly dt; the caller already keeps the step
  // fixed, so Bullet's own accumulator is not wanted.
  s.world.stepSimulation(dt, 0);
  ++steps_;

  // Poses back to the objects.
  for (BodyEntry* b : s.live_bodies) {
    auto* rb = static_cast<RigidBody*>(component_table().get(b->id));
    Object* o = b->object.get();
    if (!rb || !o) continue;
    btRigidBody& r = *b->rigid;
    if (!b->kinematic && r.isActive()) {
      const btTransform& t = r.getWorldTransform();
      glm::quat q = to_glm(t.getRotation());
      o->set_rotation(q);
      // Undoes body_frame(): with com (0, -0.5, 0), no rotation and the Bullet origin at height 2,
      // the object goes to 2.5. The versions noted below keep follow() from taking this write for
      // a move by code.
      o->set_position(to_glm(t.getOrigin()) - q * b->com);
      b->seen_version = o->transform_version();
      for (auto* list : {&b->solids, &b->triggers})
        for (ColliderEntry* e : *list)
          if (auto* c = static_cast<Collider*>(component_table().get(e->id)))
            e->seen_version = c->object().transform_version();
      s.place_riders(*b);
    }
    rb->velocity_ = to_glm(r.getLinearVelocity());
    rb->angular_velocity_ = to_glm(r.getAngularVelocity());
  }
  // Set before the handlers run, so the poses just written do not start a search, while a move
  // made by a handler raises the epoch again and is found by the next sync().
  s.seen_epoch = Object::transform_epoch();

  // Contacts of this step into pairs, pairs into events.
  struct Seen {
    bool touching = false;
    btScalar depth = 1e30f;
    btVector3 point{0, 0, 0}, normal_on_b{0, 1, 0};
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
  };
  std::map<PairKey, Seen> now;
  std::vector<PairKey> order;
  int manifolds = s.dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = s.dispatcher.getManifoldByIndexInternal(i);
    int points = m->getNumContacts();
    if (points == 0) continue;
    const Owner* oa = owner_of(m->getBody0());
    const Owner* ob = owner_of(m->getBody1());
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      ColliderEntry* ca = resolve(oa, p.m_index0);
      ColliderEntry* cb = resolve(ob, p.m_index1);
      if (!ca || !cb || ca == cb || !present(*ca) || !present(*cb)) continue;
      btVector3 normal = p.m_normalWorldOnB;
      // Puts the smaller key first, so that a pair has one key whichever order Bullet reports it
      // in. Bullet's normal points from B to A; turned round with the swap, it still points from
      // cb to ca.
      if (key_of(cb->id) < key_of(ca->id)) {
        std::swap(ca, cb);
        normal = -normal;
      }
      PairKey key{key_of(ca->id), key_of(cb->id)};
      auto [it, fresh] = now.try_emplace(key);
      Seen& seen = it->second;
      if (fresh) {
        order.push_back(key);
        seen.a = ca;
        seen.b = cb;
      }
      btScalar d = p.getDistance();
      if (d <= touch_distance) seen.touching = true;
      if (d < seen.depth) {
        seen.depth = d;
        seen.point = p.getPositionWorldOnB();
        seen.normal_on_b = normal;
      }
    }
  }
  std::vector<Event> events;
  auto velocity_of = [](const ColliderEntry* e) {
    return (e->body && !e->body->kinematic) ? to_glm(e->body->velocity_before) : glm::vec3(0.0f);
  };
  for (const PairKey& key : order) {
    const Seen& seen = now[key];
    // A pair begins at touch_distance but, below, lasts as long as Bullet keeps a contact point
    // for it. A body hovering around 0.001 therefore raises one event and not a stream of them.
    if (s.pairs.count(key) || !seen.touching) continue;
    bool trigger = seen.a->trigger || seen.b->trigger;
    // Noted even when no event follows, and with its kind, so that the end of the pair is judged
    // by what it was at the start.
    s.pairs[key] = trigger;
    bool moving =
        (seen.a->body && !seen.a->body->kinematic) || (seen.b->body && !seen.b->body->kinematic);
    if (!trigger && !moving) continue;  // two kinematic or static things touching: no collision
    Event ev{trigger ? Event::enter : Event::collision, seen.a->id, seen.b->id};
    ev.point = to_glm(seen.point);
    ev.normal_on_b = to_glm(seen.normal_on_b);
    ev.velocity_a = velocity_of(seen.a);
    ev.velocity_b = velocity_of(seen.b);
    events.push_back(ev);
  }
  for (auto it = s.pairs.begin(); it != s.pairs.end();) {
    if (now.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second) {
      Id a{static_cast<uint32_t>(it->first.a >> 32), static_cast<uint32_t>(it->first.a)};
      Id b{static_cast<uint32_t>(it->first.b >> 32), static_cast<uint32_t>(it->first.b)};
      events.push_back(Event{Event::exit, a, b});
    }
    it = s.pairs.erase(it);
  }

  // Deliveries may switch colliders off or destroy them: look each side up again every time.
  auto get = [](Id id) { return dynamic_cast<Collider*>(component_table().get(id)); };
  for (const Event& ev : events) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = get(side == 0 ? ev.a : ev.b);
      Collider* other = get(side == 0 ? ev.b : ev.a);
      if (!self || !other) break;
      switch (ev.kind) {
        case Event::enter:
          deliver_trigger_enter(*self, *other);
          break;
        case Event::exit:
          deliver_trigger_exit(*self, *other);
          break;
        case Event::collision: {
          // The normal points from the other collider into this one.
          glm::vec3 n = side == 0 ? ev.normal_on_b : -ev.normal_on_b;
          // Own velocity minus the other's: a body falling at 3 onto a static floor hears (0, -3,
          // 0), and the floor hears (0, 3, 0).
          glm::vec3 rel = side == 0 ? ev.velocity_a - ev.velocity_b : ev.velocity_b - ev.velocity_a;
          deliver_collision_begin(*self, Collision{other, &other->object(), ev.point, n, rel});
          break;
        }
      }
    }
  }
}

void PhysicsWorld::object_teleported(Object& o) {
  (void)o;
  if (state_) sync();
}

// Acts at once instead of marking the component. The kind is told by dynamic_cast, which works
// only while the derived part of c has not been destroyed.
void PhysicsWorld::component_destroyed(Component& c) {
  if (!state_) return;
  if (dynamic_cast<Collider*>(&c)) {
    state_->forget_collider(c.id());
  } else if (dynamic_cast<RigidBody*>(&c)) {
    state_->forget_body(c.id());
  }
}

// The next use builds a new world with the same gravity_ and marks the scene again. References
// from bullet_world() and pointers from bullet_body() end here.
void PhysicsWorld::reset() {
  delete state_;
  state_ = nullptr;
  steps_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Ray casts

namespace {

// Tells whether a ray's start lies within a collider, so that raycast() can pass over it. A shape
// that is not convex, such as a triangle mesh, has no inside here. For boxes, spheres and capsules
// a point on the surface counts as outside.
bool starts_inside(const ColliderEntry& e, const btVector3& from) {
  const btCollisionShape* shape = e.shape.shape.get();
  if (!shape || !shape->isConvex()) return false;
  btTransform w;
  if (e.object) {
    w = e.object->getWorldTransform();
  } else if (e.body && e.body->rigid) {
    w = e.body->rigid->getWorldTransform() * e.local;
  } else {
    return false;
  }
  btVector3 p = w.invXform(from);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return std::abs(p.x()) < half.x() && std::abs(p.y()) < half.y() && std::abs(p.z()) < half.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      return p.length2() < r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      btScalar r = capsule->getRadius(), half = capsule->getHalfHeight();
      // The nearest point on the capsule's axis: with radius 0.5 and half height 1, the point
      // (0.3, 1.2, 0) gives (0, 1, 0) and a squared distance of 0.13, under 0.25, so it is inside.
      btVector3 axis_point(0, std::clamp(p.y(), -half, half), 0);
      return (p - axis_point).length2() < r * r;
    }
    default: {
      btGjkEpaSolver2::sResults results;
      return btGjkEpaSolver2::SignedDistance(from, 0.0f, static_cast<const btConvexShape*>(shape),
                                             w, results) < 0.0f;
    }
  }
}

// Keeps the nearest acceptable hit. needsCollision() drops whole objects before their shapes are
// tested, and addSingleResult() judges the hits that are left. With inside_check set, colliders
// that hold the start are passed over.
struct RayCallback : btCollisionWorld::RayResultCallback {
  btVector3 from;
  bool triggers = true;
  bool inside_check = true;
  const void* ignore_body = nullptr;          // a BodyEntry
  const btCollisionObject* ignore = nullptr;  // a Bullet object
  ColliderEntry* hit = nullptr;
  btVector3 normal{0, 1, 0};
  std::vector<const ColliderEntry*> inside;  // already found to hold the start

  RayCallback(const btVector3& f) : from(f) {
    m_collisionFilterGroup = g_ray;
    m_collisionFilterMask = g_all;
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterMask & g_ray)) return false;
    if (!triggers && (proxy->m_collisionFilterGroup & g_triggers)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (ignore && obj == ignore) return false;
    if (ignore_body) {
      const Owner* o = owner_of(obj);
      // A body's compound and the triggers riding on it name the same body in their owners, so one
      // comparison skips them all.
      if (o && o->body == ignore_body) return false;
    }
    return true;
  }

  // Returns the fraction beyond which Bullet need not look, so a refused hit must return the old
  // value: giving its own would hide farther colliders that count.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    const Owner* o = owner_of(r.m_collisionObject);
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* c = resolve(o, index);
    if (!c || (!triggers && c->trigger) || r.m_hitFraction >= m_closestHitFraction)
      return m_closestHitFraction;
    if (inside_check) {
      if (std::find(inside.begin(), inside.end(), c) != inside.end()) return m_closestHitFraction;
      if (starts_inside(*c, from)) {
        inside.push_back(c);
        return m_closestHitFraction;
      }
    }
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = c;
    normal = normal_in_world
                 ? r.m_hitNormalLocal
                 : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
};

// Walks the broadphase along a ray. Boxes and spheres are met exactly here; every other shape
// as Bullet meets it.
struct RayWalk : btBroadphaseRayCallback {
  btVector3 from, to;
  btTransform from_t, to_t;
  RayCallback& cb;

  // Fills in the inverse direction, signs and length that Bullet's tree walk tests boxes with.
  // Needs two distinct points, since the direction is normalised. A zero component gets a huge
  // inverse instead of a division by zero.
  RayWalk(const btVector3& f, const btVector3& t, RayCallback& callback)
      : from(f),
        to(t),
        from_t(btQuaternion::getIdentity(), f),
        to_t(btQuaternion::getIdentity(), t),
        cb(callback) {
    btVector3 dir = (t - f).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] =
          dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
    }
    m_lambda_max = dir.dot(t - f);
  }

  // Passes the child index of a compound on, as Bullet's own walk does.
  struct ChildResults : btCollisionWorld::RayResultCallback {
    RayCallback& inner;
    int index;
    ChildResults(RayCallback& i, int k) : inner(i), index(k) {
      m_closestHitFraction = i.m_closestHitFraction;
      m_flags = i.m_flags;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool world_normal) override {
      btCollisionWorld::LocalShapeInfo info;
      info.m_shapePart = -1;
      info.m_triangleIndex = index;
      if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
      m_closestHitFraction = inner.addSingleResult(r, world_normal);
      return m_closestHitFraction;
    }
  };

  bool process(const btBroadphaseProxy* proxy) override {
    if (cb.m_closestHitFraction == btScalar(0)) return false;
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!cb.needsCollision(obj->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& w = obj->getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        single(obj, compound->getChildShape(i), w * compound->getChildTransform(i), i);
    } else {
      single(obj, shape, w, -1);
    }
    return true;
  }

  // Tests one shape. In the shape's own frame the ray is a + d * t, with d the full way from start
  // to end, so t is already the fraction from 0 to 1 that Bullet's callbacks use.
  void single(btCollisionObject* obj, const btCollisionShape* shape, const btTransform& w,
              int child) {
    int type = shape->getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE) {
      if (child < 0) {
        btCollisionWorld::rayTestSingle(from_t, to_t, obj, shape, w, cb);
      } else {
        ChildResults results(cb, child);
        btCollisionWorld::rayTestSingle(from_t, to_t, obj, shape, w, results);
      }
      return;
    }
    btVector3 a = w.invXform(from), d = w.invXform(to) - a;
    btScalar t = 0;
    btVector3 n(0, 1, 0);
    bool inside = false;
    if (type == BOX_SHAPE_PROXYTYPE) {
      btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      btScalar lo = -BT_LARGE_FLOAT, hi = BT_LARGE_FLOAT;
      int axis = -1;
      btScalar sign = 1;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-12)) {
          if (std::abs(a[i]) > h[i]) return;
          continue;
        }
        // Where the ray crosses the two faces of this axis. With half extent 1, start -3 and d 10,
        // t1 is 0.2 and t2 is 0.4. The latest entry over the axes is the hit, and its axis gives
        // the normal; if it comes after the earliest exit, the ray misses.
        btScalar t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
        btScalar face = -1;
        if (t1 > t2) {
          std::swap(t1, t2);
          face = 1;
        }
        if (t1 > lo) {
          lo = t1;
          axis = i;
          sign = face;
        }
        hi = std::min(hi, t2);
        if (lo > hi) return;
      }
      if (hi < 0 || lo > 1 || axis < 0) return;
      inside = lo < 0;
      t = lo;
      n = btVector3(0, 0, 0);
      n[axis] = sign;
    } else {
      btScalar r = static_cast<const btSphereShape*>(shape)->getRadius();
      btScalar dd = d.dot(d), b = a.dot(d), c = a.dot(a) - r * r;
      inside = c < 0;
      if (!inside) {
        // The smaller root of dd * t * t + 2 * b * t + c = 0 is the entry point. Radius 1, start x
        // -5 and d 10 along x give dd 100, b -50, c 24, disc 100 and t 0.4, which is x -1.
        btScalar disc = b * b - dd * c;
        if (disc < 0 || dd <= 0) return;
        t = (-b - std::sqrt(disc)) / dd;
        if (t < 0 || t > 1) return;
        n = (a + d * t) / r;
      }
    }
    if (inside) {
      // bullet_solid_ray() turns the check off, so a box or sphere around its start is a hit at
      // fraction 0, with the normal facing back along the ray.
      if (cb.inside_check) return;  // the collider it starts in
      t = 0;
      n = -d.normalized();
    }
    if (t >= cb.m_closestHitFraction) return;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult r(obj, child >= 0 ? &info : nullptr, w.getBasis() * n, t);
    cb.addSingleResult(r, true);
  }
};

void cast(PhysicsWorld::State& s, const btVector3& from, const btVector3& to, RayCallback& cb) {
  RayWalk walk(from, to, cb);
  s.broadphase.rayTest(from, to, walk);
}

}  // namespace

std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float max_distance,
                              const RayFilter& filter) {
  float len = glm::length(direction);
  // Written as negated comparisons so that a NaN is refused too. Adding the origin's parts catches
  // a bad one among the three, as an infinity or NaN survives the sum.
  if (!(len > 1e-12f) || !(max_distance > 0.0f) || !std::isfinite(max_distance) ||
      !std::isfinite(len) || !std::isfinite(origin.x + origin.y + origin.z))
    return std::nullopt;
  PhysicsWorld& w = physics();
  w.sync();
  PhysicsWorld::State& s = w.state();
  btVector3 from = to_bt(origin);
  btVector3 to = to_bt(origin + direction / len * max_distance);
  RayCallback cb(from);
  cb.triggers = filter.triggers;
  if (filter.ignore) cb.ignore_body = s.body_entry(filter.ignore->id());
  cast(s, from, to, cb);
  if (!cb.hit) return std::nullopt;
  auto* collider = dynamic_cast<Collider*>(component_table().get(cb.hit->id));
  if (!collider) return std::nullopt;
  RayHit hit;
  hit.collider = collider;
  hit.object = &collider->object();
  hit.tag = hit.object->tag();
  // The fraction counts along max_distance: with direction (0, 0, 2), max_distance 10 and fraction
  // 0.25, the distance is 2.5 and the point is the origin plus (0, 0, 2.5).
  hit.distance = cb.m_closestHitFraction * max_distance;
  hit.point = origin + direction / len * hit.distance;
  btVector3 n = cb.normal;
  if (n.length2() > 1e-12f) n.normalize();
  hit.normal = to_glm(n);
  return hit;
}

btDiscreteDynamicsWorld& bullet_world() {
  physics().sync();
  return physics().state().world;
}

btRigidBody* bullet_body(const RigidBody& body) {
  // Cheaper than a full sync (the vehicles ask every fixed step): what changed in the set of
  // colliders and bodies, and this body's own moves.
  PhysicsWorld::State& s = physics().state();
  if (!s.dirty.empty()) s.process_dirty();
  BodyEntry* b = s.body_entry(body.id());
  if (!b || !b->in_world) return nullptr;
  s.follow(*b);
  // follow() may have marked the body, and the rebuild can put it out of the world, hence the
  // second look at in_world.
  if (!s.dirty.empty()) s.process_dirty();
  return b->in_world ? b->rigid.get() : nullptr;
}

// Casts against Bullet as it stands, without a sync(), so the result reflects the last time the
// world was brought up to date. Leaves out untouched when nothing is hit.
bool bullet_solid_ray(const btVector3& from, const btVector3& to, const btCollisionObject* ignore,
                      SolidHit& out) {
  PhysicsWorld::State& s = physics().state();
  RayCallback cb(from);
  cb.triggers = false;
  cb.inside_check = false;
  cb.ignore = ignore;
  cast(s, from, to, cb);
  if (!cb.hit) return false;
  out.object = cb.m_collisionObject;
  out.collider = dynamic_cast<Collider*>(component_table().get(cb.hit->id));
  out.fraction = cb.m_closestHitFraction;
  out.point = from.lerp(to, cb.m_closestHitFraction);
  out.normal = cb.normal.length2() > 1e-12f ? cb.normal.normalized() : btVector3(0, 1, 0);
  // A static collider's object is a plain collision object, so the upcast gives null and Bullet's
  // shared immovable body stands in, which gives callers a body in both cases.
  btRigidBody* body = const_cast<btRigidBody*>(btRigidBody::upcast(cb.m_collisionObject));
  out.body = body ? body : &btTypedConstraint::getFixedBody();
  return true;
}

// ---------------------------------------------------------------------------------------------

void physics_place(Object& o, glm::vec3 position, glm::quat rotation) {
  o.set_position(position);
  o.set_rotation(rotation);
  PhysicsWorld& w = physics();
  w.sync();
  PhysicsWorld::State& s = w.state();
  walk_objects({&o}, Walk::all, [&](Object& at) {
    for (RigidBody* rb : at.get_components<RigidBody>()) {
      rb->velocity_ = rb->angular_velocity_ = glm::vec3(0.0f);
      rb->velocity_set_ = rb->angular_velocity_set_ = false;
      rb->pending_force_ = rb->pending_torque_ = glm::vec3(0.0f);
      rb->pending_point_forces_.clear();
      if (BodyEntry* b = s.body_entry(rb->id()); b && b->rigid) {
        b->rigid->setInterpolationWorldTransform(b->rigid->getWorldTransform());
        b->rigid->setLinearVelocity(btVector3(0, 0, 0));
        b->rigid->setAngularVelocity(btVector3(0, 0, 0));
        b->rigid->clearForces();
      }
    }
  });
}

void physics_place(Object& o, glm::vec3 position, std::optional<float> yaw_degrees) {
  glm::quat rotation =
      yaw_degrees ? Object::euler_degrees({0.0f, *yaw_degrees, 0.0f}) : o.rotation();
  physics_place(o, position, rotation);
}

}  // namespace engine
