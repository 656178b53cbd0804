// Bullet behind RigidSimulation: a discrete dynamics world whose broadphase pairs, and whose narrowphase
// runs, only for the pairs the world's rule calls simulated.
#include "platform/physics/rigid_simulation.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

namespace physics {
namespace {

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's quaternion takes x, y, z, w while glm's takes w first, so the components are reordered
// here and back again in GetPose.
btTransform ToBt(const Pose& pose) {
  const glm::quat& q = pose.rotation;
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(pose.position));
}

std::unique_ptr<btCollisionShape> MakeShape(const Shape& shape) {
  switch (shape.type) {
    case ShapeType::Box:
      return std::make_unique<btBoxShape>(ToBt(shape.halfExtents));
    case ShapeType::Sphere:
      return std::make_unique<btSphereShape>(shape.radius);
    case ShapeType::Capsule:
      // Shape height counts the round ends, Bullet's only the distance between their centres:
      // height 1.8 and radius 0.3 give 1.2. A height below two radii is clamped to 0, which leaves
      // a sphere.
      return std::make_unique<btCapsuleShape>(shape.radius,
                                              std::max(0.0f, shape.height - 2.0f * shape.radius));
  }
  return nullptr;
}

// The radius of the largest sphere inside the shape.
float InnerRadius(const Shape& shape) {
  if (shape.type != ShapeType::Box) return shape.radius;
  return std::min({shape.halfExtents.x, shape.halfExtents.y, shape.halfExtents.z});
}

// Reads back the slot that Create stores as the user index. The pair filters call this as soon as
// a body is in the world, so the index has to be set before Enter.
uint32_t SlotOf(const btCollisionObject* object) { return static_cast<uint32_t>(object->getUserIndex()); }
uint32_t SlotOf(const btBroadphaseProxy* proxy) {
  return SlotOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

// Asked before a new pair is cached. Installing it replaces Bullet's own group and mask test, so
// the rule alone decides here. The rule is held by reference and must outlive the simulation.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const RigidSimulation::PairRule& rule) : rule_(rule) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p, btBroadphaseProxy* q) const override {
    return rule_.Simulated(SlotOf(p), SlotOf(q));
  }

 private:
  const RigidSimulation::PairRule& rule_;
};

// Also asked about pairs cached before an ignore started.
class FilteringDispatcher : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* config, const RigidSimulation::PairRule& rule)
      : btCollisionDispatcher(config), rule_(rule) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    // The base test still applies after the rule; among other things it skips pairs in which
    // neither body is active.
    return rule_.Simulated(SlotOf(a), SlotOf(b)) && btCollisionDispatcher::needsCollision(a, b);
  }

 private:
  const RigidSimulation::PairRule& rule_;
};

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, 4.4 MB written through at
// start-up. A mission's dynamic bodies (grenades, ragdolls, crates) touch a few dozen pairs at a time; past
// the pools Bullet allocates from the heap, so these sizes bound nothing but the start-up cost.
constexpr int kManifoldPool = 256;
constexpr int kAlgorithmPool = 256;

btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
  return info;
}

// Bullet keeps raw pointers to these objects. Each sits on the heap, so growing the entries vector
// moves the owners and leaves the objects in place.
struct Entry {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btDefaultMotionState> motionState;  // kinematic bodies only
  std::unique_ptr<btRigidBody> body;
  bool inWorld = false;
};

}  // namespace

// Member order matters: the world points at the config, dispatcher, broadphase and solver, so they
// are declared before it and destroyed after it. Entries come after the world and die first, which
// is why the destructor takes the bodies out beforehand; otherwise the world would tear down with
// pointers to freed bodies.
class RigidSimulation::Impl {
 public:
  Impl(glm::vec3 gravity, const PairRule& rule) : filter(rule), dispatcher(&config, rule) {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Only what moved needs new bounds; teleports refresh their own.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(gravity));
  }
  ~Impl() {
    for (Entry& entry : entries) {
      if (entry.inWorld) {
        world.removeRigidBody(entry.body.get());
      }
    }
  }

  btRigidBody& Body(uint32_t slot) { return *entries[slot].body; }

  btDefaultCollisionConfiguration config{PoolSizes()};
  PairFilter filter;
  FilteringDispatcher dispatcher;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<Entry> entries;
  // Scratch list for ForEachPair, kept here so its memory is reused from pair to pair.
  btManifoldArray manifolds;
};

RigidSimulation::RigidSimulation(glm::vec3 gravity, const PairRule& rule)
    : impl_(std::make_unique<Impl>(gravity, rule)) {}
RigidSimulation::~RigidSimulation() = default;

void RigidSimulation::SetGravity(glm::vec3 gravity) { impl_->world.setGravity(ToBt(gravity)); }
glm::vec3 RigidSimulation::GetGravity() const { return ToGlm(impl_->world.getGravity()); }

// Builds the body outside the world; Enter puts it in. A reused slot must have been through
// Destroy, or the old body could be freed while the world still points at it, and an old motion
// state would be handed to the new body.
void RigidSimulation::Create(uint32_t slot, const BodyDesc& desc, const Pose& pose) {
  if (slot >= impl_->entries.size()) {
    impl_->entries.resize(slot + 1);
  }
  Entry& entry = impl_->entries[slot];
  entry.shape = MakeShape(desc.shape);
  const bool dynamic = desc.motion == Motion::Dynamic;
  // Zero mass makes Bullet flag the body as static, so the kinematic branch below has to clear
  // that flag again.
  const float mass = dynamic ? desc.mass : 0.0f;
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  if (dynamic) {
    entry.shape->calculateLocalInertia(mass, inertia);
  }
  const btTransform start = ToBt(pose);
  if (desc.motion == Motion::Kinematic) {
    entry.motionState = std::make_unique<btDefaultMotionState>(start);
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, entry.motionState.get(), entry.shape.get(), inertia);
  info.m_startWorldTransform = start;
  info.m_friction = desc.friction;
  info.m_restitution = desc.restitution;
  entry.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *entry.body;
  int flags = body.getCollisionFlags();
  if (desc.motion == Motion::Kinematic) {
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    // A sleeping kinematic body would no longer have its motion state read or its bounds
    // refreshed.
    body.setActivationState(DISABLE_DEACTIVATION);
  }
  if (desc.isTrigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  } else if (dynamic) {
    // Thrown grenades and arrows travel more than their own size in a step; a swept test keeps them out of
    // walls. Bullet sweeps only when a step's move exceeds the threshold, so slow bodies pay nothing.
    body.setCcdMotionThreshold(InnerRadius(desc.shape));
    // A box with half extents 0.5, 0.2, 0.3 is swept once a step moves it more than 0.2, using a
    // sphere of radius 0.18 that fits inside it.
    body.setCcdSweptSphereRadius(0.9f * InnerRadius(desc.shape));
  }
  body.setCollisionFlags(flags);
  body.setUserIndex(static_cast<int>(slot));
}

void RigidSimulation::Destroy(uint32_t slot) {
  Leave(slot);
  // Safe to free only after Leave, as the world holds a raw pointer to the body. The slot stays in
  // the vector, empty.
  impl_->entries[slot] = Entry{};
}

void RigidSimulation::Enter(uint32_t slot, uint32_t layer, uint32_t mask, const Pose& pose) {
  Entry& entry = impl_->entries[slot];
  if (entry.inWorld) {
    return;
  }
  btRigidBody& body = *entry.body;
  const btTransform transform = ToBt(pose);
  body.setWorldTransform(transform);
  // Bullet derives a kinematic body's velocity from the gap between this transform and the new
  // one. Left stale, a body that went out at x = 0 and came back at x = 10 would seem to move at
  // 600 units per second in a 1/60 s step.
  body.setInterpolationWorldTransform(transform);
  if (entry.motionState) {
    entry.motionState->setWorldTransform(transform);
  }
  impl_->world.addRigidBody(&body, static_cast<int>(layer), static_cast<int>(mask));
  if (!body.isStaticOrKinematicObject()) {
    // The body may have been asleep when it left; it has to be awake to fall or react at its new
    // place.
    body.activate(true);
  }
  entry.inWorld = true;
}

// Removes the body and its cached pairs from the world but keeps the body itself, so Enter can
// bring it back with its velocity and settings.
void RigidSimulation::Leave(uint32_t slot) {
  Entry& entry = impl_->entries[slot];
  if (!entry.inWorld) {
    return;
  }
  impl_->world.removeRigidBody(entry.body.get());
  entry.inWorld = false;
}

bool RigidSimulation::InWorld(uint32_t slot) const {
  return slot < impl_->entries.size() && impl_->entries[slot].inWorld;
}

void RigidSimulation::SetPose(uint32_t slot, const Pose& pose) {
  Entry& entry = impl_->entries[slot];
  btRigidBody& body = *entry.body;
  const btTransform transform = ToBt(pose);
  body.setWorldTransform(transform);
  if (entry.motionState) {
    // Bullet takes the move from the motion state at the next step and derives the velocity from it.
    entry.motionState->setWorldTransform(transform);
    // The interpolation transform is left at the old pose on purpose: a move of 0.1 over a 0.02 s
    // step then gives a velocity of 5, which dynamic bodies feel on contact.
    return;
  }
  body.setInterpolationWorldTransform(transform);
  if (!body.isStaticObject()) {
    body.activate(true);
  }
  if (entry.inWorld) {
    // The step refreshes bounds of active bodies only, so a teleported static body would keep its
    // old ones. A body outside the world has no bounds to update.
    impl_->world.updateSingleAabb(&body);
  }
}

Pose RigidSimulation::GetPose(uint32_t slot) const {
  const btTransform& t = impl_->entries[slot].body->getWorldTransform();
  const btQuaternion q = t.getRotation();
  return {ToGlm(t.getOrigin()), glm::quat(q.w(), q.x(), q.y(), q.z())};
}

void RigidSimulation::SetLinearVelocity(uint32_t slot, glm::vec3 velocity) {
  btRigidBody& body = impl_->Body(slot);
  body.setLinearVelocity(ToBt(velocity));
  body.activate(true);
}

glm::vec3 RigidSimulation::GetLinearVelocity(uint32_t slot) const {
  return ToGlm(impl_->entries[slot].body->getLinearVelocity());
}

bool RigidSimulation::IsAwake(uint32_t slot) const { return impl_->entries[slot].body->isActive(); }

// Zero substeps turns off Bullet's time accumulator: each call simulates one step of exactly dt,
// with nothing carried over. A dt of about zero simulates nothing.
void RigidSimulation::Step(float dt) { impl_->world.stepSimulation(dt, 0, dt); }

// Visits each cached pair, with a null point when it is not touching. The visitor must not add or
// remove bodies or pairs, since the live pair array is being walked, and the point is valid only
// during the call.
void RigidSimulation::ForEachPair(float slop,
                                  const std::function<void(uint32_t, uint32_t, const glm::vec3*)>& visit) {
  btBroadphasePairArray& pairs = impl_->broadphase.getOverlappingPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& pair = pairs[i];
    glm::vec3 point;
    bool touching = false;
    // Null until the narrowphase has run for the pair.
    if (pair.m_algorithm) {
      impl_->manifolds.resize(0);
      pair.m_algorithm->getAllContactManifolds(impl_->manifolds);
      // Starts as the touch limit and shrinks to the deepest contact so far; negative distances
      // are penetration. With slop 0.02 and contacts at 0.03, 0.01, -0.004 and 0.005, the first is
      // skipped, the second taken, the third replaces it and the last is skipped.
      float nearest = slop;
      for (int m = 0; m < impl_->manifolds.size(); ++m) {
        const btPersistentManifold& manifold = *impl_->manifolds[m];
        for (int c = 0; c < manifold.getNumContacts(); ++c) {
          const btManifoldPoint& contact = manifold.getContactPoint(c);
          if (contact.getDistance() > nearest) {
            continue;
          }
          nearest = contact.getDistance();
          point = 0.5f * (ToGlm(contact.getPositionWorldOnA()) + ToGlm(contact.getPositionWorldOnB()));
          touching = true;
        }
      }
    }
    visit(SlotOf(pair.m_pProxy0), SlotOf(pair.m_pProxy1), touching ? &point : nullptr);
  }
}

// Discards the cached pair along with its contact data, so ForEachPair no longer visits it.
void RigidSimulation::DropPair(uint32_t a, uint32_t b) {
  if (!InWorld(a) || !InWorld(b)) {
    return;
  }
  impl_->broadphase.getOverlappingPairCache()->removeOverlappingPair(
      impl_->Body(a).getBroadphaseHandle(), impl_->Body(b).getBroadphaseHandle(), &impl_->dispatcher);
}

void RigidSimulation::FindPair(uint32_t a, uint32_t b) {
  if (!InWorld(a) || !InWorld(b)) {
    return;
  }
  // The tree's padded leaves, as the broadphase compares them: exact bounds could miss a pair it never
  // revisits.
  auto* p = static_cast<btDbvtProxy*>(impl_->Body(a).getBroadphaseHandle());
  auto* q = static_cast<btDbvtProxy*>(impl_->Body(b).getBroadphaseHandle());
  if (Intersect(p->leaf->volume, q->leaf->volume)) {
    // The cache asks PairFilter first, so the rule must already allow the pair when this is
    // called. A pair that is already cached is not added twice.
    impl_->broadphase.getOverlappingPairCache()->addOverlappingPair(p, q);
  }
}

}  // namespace physics
