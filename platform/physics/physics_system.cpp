/*
 * Each fixed step sends poses changed by code into the world, steps it, then brings the poses of
 * dynamic bodies back to their objects. Every attached collider has an entry with the pose last
 * exchanged, and comparing against it tells a move by code from one already known. Contact begins
 * are queued during the step and reach components in a separate call, through handles, as
 * colliders may be gone by then. Queries run in the world and turn body ids back into colliders
 * through the body's user pointer.
 */
#include "platform/physics/physics_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace physics {
namespace {

// Multiplies local scales component by component and ignores rotation between levels: a local
// (2,1,1) under a parent (3,1,1) gives (6,1,1).
engine::Vec3 LossyScale(const engine::Transform& transform) {
  engine::Vec3 scale = transform.localScale;
  for (const engine::Transform* p = transform.parent(); p != nullptr; p = p->parent()) scale *= p->localScale;
  return scale;
}

// Where a transform is in the world, composed up the chain without matrices: the same position and rotation
// the transform reports, at a fraction of the cost (every collider is looked at every step).
struct Placement {
  engine::Vec3 position;
  engine::Quat rotation;
  engine::Vec3 scale;
};
// The local position is scaled by the parent, then rotated, then offset. Under an unrotated parent
// at (10,0,0) with scale 2, a child at (1,0,0) lands at (12,0,0).
Placement Compose(const Placement& p, const engine::Transform& t) {
  return {p.position + p.rotation * (p.scale * t.localPosition), p.rotation * t.localRotation,
          p.scale * t.localScale};
}
Placement PlacementOf(const engine::Transform& t) {
  if (t.parent() == nullptr) return {t.localPosition, t.localRotation, t.localScale};
  return Compose(PlacementOf(*t.parent()), t);
}

// The last parent placed, while no transform moves: an NPC's hit zones share their parent, and colliders
// attached together sit together in the list.
struct ParentMemo {
  const engine::Transform* parent = nullptr;
  Placement at;
};
// Only the parent's placement is cached, so siblings in a row share one walk up the chain. The
// memo must not outlive a transform change, because nothing here would notice that it is stale.
Placement PlacementOf(const engine::Transform& t, ParentMemo& memo) {
  const engine::Transform* parent = t.parent();
  if (parent == nullptr) return {t.localPosition, t.localRotation, t.localScale};
  if (memo.parent != parent) memo = {parent, PlacementOf(*parent)};
  return Compose(memo.at, t);
}

// The centre is in the object's local units, hence scaled and rotated. The pose carries no scale;
// the shape got its size in Attach.
Pose PoseAt(const Placement& at, engine::Vec3 center) {
  return {at.position + at.rotation * (at.scale * center), at.rotation};
}

// The root counts as under itself, and a null root matches nothing, so a query without ignoreRoot
// keeps all its hits.
bool IsUnder(const engine::GameObject& object, const engine::GameObject* root) {
  if (root == nullptr) return false;
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == root) return true;
  }
  return false;
}

// Exact comparison on purpose: a tolerance would let slow movement build up without ever reaching
// the body.
bool SamePose(const Pose& p, const Pose& q) { return p.position == q.position && p.rotation == q.rotation; }

// Contact steps go to the enabled components of an active object; a copy, since a step may add or remove
// components.
template <typename Fn>
void ForEachListener(engine::GameObject& object, Fn&& fn) {
  if (!object.alive() || !object.activeInHierarchy()) return;
  auto components = object.components();
  for (auto& c : components) {
    // Checked again before each call, since an earlier listener may have disabled, destroyed or
    // deactivated what follows.
    if (c->alive() && c->enabled() && object.activeInHierarchy()) fn(*c);
  }
}

}  // namespace

PhysicsSystem::PhysicsSystem(engine::Engine& engine, glm::vec3 gravity) : engine_(engine), world_(gravity) {
  engine_.SetFixedStepSystem(this);
  engine_.SetService<PhysicsSystem>(this);
}

PhysicsSystem::~PhysicsSystem() {
  // Colliders outliving the system must not hand their stale bodies to a later one.
  for (Entry& entry : entries_) entry.collider->body_ = {};
  // If another system has since taken over the service, its registrations stay in place.
  if (engine_.GetService<PhysicsSystem>() == this) {
    engine_.SetService<PhysicsSystem>(nullptr);
    engine_.SetFixedStepSystem(nullptr);
  }
}

Pose PhysicsSystem::PoseOf(const Collider& collider) {
  return PoseAt(PlacementOf(collider.transform()), collider.center);
}

// Starts with Detach, so attaching again replaces the body instead of adding a second one. The
// scale is baked into the shape here; later scale changes reach the shape only through another
// attach.
void PhysicsSystem::Attach(Collider& collider) {
  Detach(collider);
  const engine::Transform& t = collider.transform();
  BodyDesc desc;
  desc.motion = collider.DesiredMotion();
  desc.shape = collider.ShapeFor(LossyScale(t));
  desc.isTrigger = collider.isTrigger;
  // The world requires a mass above zero, so a mass of 0 becomes 0.001. The rigidbody is used
  // without a null check: DesiredMotion may answer Dynamic only when one is attached.
  if (desc.motion == Motion::Dynamic) desc.mass = std::max(collider.attachedRigidbody()->mass, 1e-3f);
  const Pose pose = PoseOf(collider);
  desc.position = pose.position;
  desc.rotation = pose.rotation;
  desc.layer = LayerBit(collider.layer);
  desc.mask = static_cast<uint32_t>(collider.collisionMask);
  // This is the link ColliderOf follows back, so the body must be removed before the collider's
  // memory goes.
  desc.user = &collider;
  const BodyId body = world_.AddBody(desc);
  // The collider keeps an empty body_, which the other methods here read as being off the world.
  if (!body) {
    engine::Log::Error("physics: " + collider.gameObject().path() + " has a collider of no size");
    return;
  }
  collider.body_ = body;
  collider.motion_ = desc.motion;
  collider.shapeType_ = desc.shape.type;
  collider.slot_ = entries_.size();
  // The world moves a dynamic object through its first collider; further ones only ride along.
  const bool writesBack =
      desc.motion == Motion::Dynamic && collider.gameObject().GetComponent<Collider>() == &collider;
  // Both remembered poses start at the current one, so an object that stays put is not pushed at
  // the next step.
  entries_.push_back({&collider, pose, pose, writesBack});
  writers_ += writesBack ? 1 : 0;
  // Ignored pairs in the world die with a body, and the new body has a new id, so they are applied
  // again.
  ApplyIgnores(collider);
}

void PhysicsSystem::Detach(Collider& collider) {
  if (!collider.body_) return;
  const size_t slot = collider.slot_;
  // The slot is trusted only if the entry there still names this collider.
  if (slot < entries_.size() && entries_[slot].collider == &collider) {
    world_.RemoveBody(collider.body_);
    writers_ -= entries_[slot].writesBack ? 1 : 0;
    // The last entry fills the gap, so removal costs the same at any size but changes the order.
    // With five entries, removing slot 1 moves entry 4 there, and its collider's slot_ must become
    // 1. Indices and references to entries do not survive this.
    entries_[slot] = entries_.back();
    entries_[slot].collider->slot_ = slot;
    entries_.pop_back();
  }
  collider.body_ = {};
}

void PhysicsSystem::PushMovedObjects() {
  ParentMemo memo;
  // Colliders and their objects lie about the heap: each is fetched a few entries ahead of its turn.
  constexpr size_t kAhead = 8;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(entries_[i + kAhead].collider);
    // Half as far ahead as the collider, because finding the transform reads the collider, which
    // should have arrived by then.
    if (i + kAhead / 2 < count) __builtin_prefetch(&entries_[i + kAhead / 2].collider->transform());
    Entry& entry = entries_[i];
    const Pose pose = PoseAt(PlacementOf(entry.collider->transform(), memo), entry.collider->center);
    // Skipping matters beyond the call itself: SetTransform marks the body as moved, and moved
    // bodies have their contacts tested again.
    if (SamePose(pose, entry.pose)) continue;
    world_.SetTransform(entry.collider->body_, pose);
    entry.pose = pose;
  }
}

void PhysicsSystem::TakeDynamicMoves() {
  if (writers_ == 0) return;  // spares a look at every collider while nothing is simulated
  for (Entry& entry : entries_) {
    if (!entry.writesBack) continue;
    const Pose at = world_.GetTransform(entry.collider->body_);
    // A resting body has not moved since it was last taken.
    if (SamePose(at, entry.bodyPose)) continue;
    entry.bodyPose = at;
    engine::Transform& t = entry.collider->transform();
    t.SetRotation(at.rotation);
    // Undoes PoseAt. With centre (0,1,0), scale 2 and an unrotated body at (0,5,0), the object
    // goes to (0,3,0).
    t.SetPosition(at.position - at.rotation * (entry.collider->center * LossyScale(t)));
    // What the transform reads back (rounding aside, where the body is), so only a move by code pushes the
    // body again.
    entry.pose = PoseOf(*entry.collider);
  }
}

// The push comes first so the world steps from where code left the objects. Begins are appended,
// so those of several steps wait together until DeliverContacts.
void PhysicsSystem::Step(float dt) {
  PushMovedObjects();
  world_.Step(dt);
  TakeDynamicMoves();
  for (const ContactEvent& e : world_.ContactBegins()) {
    Collider* a = ColliderOf(e.bodyA);
    Collider* b = ColliderOf(e.bodyB);
    if (a != nullptr && b != nullptr) pending_.push_back({a, b, e.isTriggerPair, e.point});
  }
}

void PhysicsSystem::DeliverContacts() {
  // Taken out first, so anything queued while handlers run waits for the next delivery instead of
  // changing the list being walked.
  auto pending = std::move(pending_);
  pending_.clear();
  for (const PendingContact& contact : pending) {
    Collider* a = contact.a.get();
    Collider* b = contact.b.get();
    if (a == nullptr || b == nullptr) continue;
    engine::GameObject& objectA = a->gameObject();
    engine::GameObject& objectB = b->gameObject();
    if (contact.isTrigger) {
      ForEachListener(objectA, [&](engine::Component& c) {
        engine_.Guarded("OnTriggerEnter", &c, [&] { c.OnTriggerEnter(b); });
      });
      ForEachListener(objectB, [&](engine::Component& c) {
        engine_.Guarded("OnTriggerEnter", &c, [&] { c.OnTriggerEnter(a); });
      });
    } else {
      ForEachListener(objectA, [&](engine::Component& c) {
        engine_.Guarded("OnCollisionEnter", &c, [&] { c.OnCollisionEnter({&objectB, b, contact.point}); });
      });
      ForEachListener(objectB, [&](engine::Component& c) {
        engine_.Guarded("OnCollisionEnter", &c, [&] { c.OnCollisionEnter({&objectA, a, contact.point}); });
      });
    }
  }
}

// The cast holds because Attach stores a Collider pointer. A body added directly through world()
// must leave user null or point it at a Collider too.
Collider* PhysicsSystem::ColliderOf(BodyId body) const {
  return static_cast<Collider*>(world_.GetUser(body));
}

// Yields nothing for a body without a collider or one under ignoreRoot; callers treat that as no
// hit.
std::optional<RaycastHit> PhysicsSystem::HitFor(const RayHit& hit, const RayQuery& query) const {
  Collider* collider = ColliderOf(hit.body);
  if (collider == nullptr || IsUnder(collider->gameObject(), query.ignoreRoot)) return std::nullopt;
  return RaycastHit{&collider->gameObject(), collider, hit.point, hit.normal, hit.distance};
}

std::optional<RaycastHit> PhysicsSystem::Raycast(engine::Vec3 origin, engine::Vec3 direction,
                                                 float maxDistance, const RayQuery& query) {
  QueryFilter filter;
  filter.mask = query.mask;
  filter.includeTriggers = query.includeTriggers;
  if (query.ignoreRoot == nullptr) {
    auto hit = world_.Raycast(origin, direction, maxDistance, filter);
    return hit ? HitFor(*hit, query) : std::nullopt;
  }
  // The nearest hit may belong to the ignored root, so all hits are walked in order of distance.
  // With the root's own collider at 0.2 and a wall at 3, the wall is returned.
  for (const RayHit& hit : world_.RaycastAll(origin, direction, maxDistance, filter)) {
    if (auto found = HitFor(hit, query)) return found;
  }
  return std::nullopt;
}

std::vector<RaycastHit> PhysicsSystem::RaycastAll(engine::Vec3 origin, engine::Vec3 direction,
                                                  float maxDistance, const RayQuery& query) {
  QueryFilter filter;
  filter.mask = query.mask;
  filter.includeTriggers = query.includeTriggers;
  std::vector<RaycastHit> out;
  for (const RayHit& hit : world_.RaycastAll(origin, direction, maxDistance, filter)) {
    // Filtering keeps the world's order, nearest first.
    if (auto found = HitFor(hit, query)) out.push_back(*found);
  }
  return out;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(engine::Vec3 center, float radius,
                                                    const RayQuery& query) {
  QueryFilter filter;
  filter.mask = query.mask;
  filter.includeTriggers = query.includeTriggers;
  std::vector<Collider*> out;
  for (BodyId body : world_.OverlapSphere(center, radius, filter)) {
    Collider* collider = ColliderOf(body);
    if (collider != nullptr && !IsUnder(collider->gameObject(), query.ignoreRoot)) out.push_back(collider);
  }
  return out;
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  // Drops this pair in either order, along with pairs whose collider is gone, so a pair is listed
  // at most once however often it is ignored.
  std::erase_if(ignored_, [&](const IgnoredPair& p) {
    if (!p.a || !p.b) return true;
    return (p.a.get() == &a && p.b.get() == &b) || (p.a.get() == &b && p.b.get() == &a);
  });
  if (ignore) ignored_.push_back({&a, &b});
  // If either side has no body, the list alone remembers the pair until ApplyIgnores runs at
  // attach.
  if (a.body_ && b.body_) world_.IgnoreCollision(a.body_, b.body_, ignore);
}

// Answers from the remembered list, not the world, so it also holds for detached colliders.
bool PhysicsSystem::IsCollisionIgnored(const Collider& a, const Collider& b) const {
  return std::any_of(ignored_.begin(), ignored_.end(), [&](const IgnoredPair& p) {
    return (p.a.get() == &a && p.b.get() == &b) || (p.a.get() == &b && p.b.get() == &a);
  });
}

void PhysicsSystem::ApplyIgnores(Collider& collider) {
  for (const IgnoredPair& p : ignored_) {
    Collider* a = p.a.get();
    Collider* b = p.b.get();
    if (a == nullptr || b == nullptr || (a != &collider && b != &collider)) continue;
    // A partner still without a body is skipped; its own Attach applies the pair later.
    if (a->body_ && b->body_) world_.IgnoreCollision(a->body_, b->body_, true);
  }
}

// Moves the body at once, between steps, and then the object by the same displacement.
CapsuleMove PhysicsSystem::MoveCapsule(Collider& collider, engine::Vec3 delta,
                                       const CapsuleMoveOptions& options) {
  engine::Transform& t = collider.transform();
  // Off the world (or not a kinematic round shape) nothing can block it.
  if (!collider.body_ || collider.motion_ != Motion::Kinematic || collider.shapeType_ == ShapeType::Box) {
    t.SetPosition(t.position() + delta);
    return {delta, false, false};
  }
  Entry& entry = entries_[collider.slot_];
  // A move by code since the last step (a teleport, say) reaches the body before it slides.
  const Pose before = PoseOf(collider);
  if (!SamePose(before, entry.pose)) {
    world_.SetTransform(collider.body_, before);
    entry.pose = before;
  }
  const CapsuleMove move = world_.MoveCapsule(collider.body_, delta, options);
  // Adding the displacement, rather than copying the body's position, leaves the collider's centre
  // offset out of it.
  t.SetPosition(t.position() + move.moved);
  // Recorded as read back, so the next step does not take this slide for a move by code.
  entry.pose = PoseOf(collider);
  return move;
}

engine::Vec3 PhysicsSystem::Velocity(const Collider& collider) const {
  return collider.body_ ? world_.GetLinearVelocity(collider.body_) : engine::Vec3(0);
}

// Does nothing without a body, and the world ignores the call for bodies that are not dynamic.
void PhysicsSystem::SetVelocity(const Collider& collider, engine::Vec3 velocity) {
  if (collider.body_) world_.SetLinearVelocity(collider.body_, velocity);
}

}  // namespace physics
