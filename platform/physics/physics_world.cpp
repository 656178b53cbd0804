// The physics world: bodies, their pair rules and contact begins. A per-layer index and the exact shape
// geometry answer queries and find trigger overlaps and kinematic touches, testing only bodies that moved;
// Bullet (RigidSimulation) simulates dynamic bodies, and holds a kinematic body only while a dynamic one is
// near it.
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/physics/capsule_slide.h"
#include "platform/physics/contact_tracker.h"
#include "platform/physics/layer_index.h"
#include "platform/physics/rigid_simulation.h"
#include "platform/physics/shape_geometry.h"

namespace physics {
namespace {

// Solid pairs this close count as touching: covers Bullet's resting contacts and the capsule mover's skin.
constexpr float kTouchSlop = 2.0f * kCapsuleSkin;
// A kinematic body joins the simulation when a dynamic body comes this near, and leaves after this many steps
// with none near.
constexpr float kSimulationReach = 0.5f;
constexpr uint32_t kSimulationLinger = 25;

bool ValidShape(const Shape& shape) {
  switch (shape.type) {
    case ShapeType::Box:
      return shape.halfExtents.x > 0.0f && shape.halfExtents.y > 0.0f && shape.halfExtents.z > 0.0f;
    case ShapeType::Sphere:
    case ShapeType::Capsule:
      return shape.radius > 0.0f;
  }
  return false;
}

// How a pair of bodies meets.
enum class PairKind : uint8_t { None, Simulated, Touch, Overlap };

struct Body {
  BodyId id;
  bool alive = false;
  bool enabled = true;
  bool moved = false;         // since the last step's contact pass
  bool simulated = false;     // has a Bullet body: solid bodies and dynamic triggers
  bool inSimulation = false;  // that body is in Bullet's world now (asked at every move; kept here, at hand)
  Motion motion = Motion::Static;
  bool isTrigger = false;
  uint32_t layer = kDefaultLayer;
  uint32_t mask = kAllLayers;
  Shape shape;
  Pose pose;
  geometry::Solid solid;  // the shape at pose, and its bounds
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 halfAxis{0.0f};  // centre to segment end, and centre to bounds corner, at this rotation
  glm::vec3 extent{0.0f};
  uint32_t lastNeeded = 0;  // kinematic: the last step a dynamic body was near
  void* user = nullptr;
  uint64_t userId = 0;
  std::vector<BodyId> ignored;

  bool KinematicSolid() const { return motion == Motion::Kinematic && !isTrigger; }
  bool DynamicSolid() const { return motion == Motion::Dynamic && !isTrigger; }
};

// Slots are reused (last freed first, so ids stay deterministic); the id's high half counts the reuses.
class BodyTable {
 public:
  Body& Allocate() {
    uint32_t slot;
    if (free_.empty()) {
      slot = static_cast<uint32_t>(bodies_.size());
      bodies_.emplace_back();
    } else {
      slot = free_.back();
      free_.pop_back();
    }
    Body& body = bodies_[slot];
    const uint64_t generation = (body.id.value >> 32) + 1;
    body = Body{};
    body.id = BodyId{(generation << 32) | (slot + 1)};
    body.alive = true;
    return body;
  }

  void Release(Body& body) {
    const BodyId id = body.id;
    body = Body{};
    body.id = id;
    free_.push_back(SlotOf(id));
  }

  Body* Find(BodyId id) {
    const uint32_t slot = SlotOf(id);
    if (!id || slot >= bodies_.size()) {
      return nullptr;
    }
    Body& body = bodies_[slot];
    return body.alive && body.id == id ? &body : nullptr;
  }
  const Body* Find(BodyId id) const { return const_cast<BodyTable*>(this)->Find(id); }
  Body& At(uint32_t slot) { return bodies_[slot]; }
  const Body& At(uint32_t slot) const { return bodies_[slot]; }

  static uint32_t SlotOf(BodyId id) { return static_cast<uint32_t>(id.value & 0xFFFFFFFFu) - 1; }

 private:
  std::vector<Body> bodies_;
  std::vector<uint32_t> free_;
};

bool Ignored(const Body& a, BodyId b) {
  return std::find(a.ignored.begin(), a.ignored.end(), b) != a.ignored.end();
}

PairKind Classify(const Body& a, const Body& b) {
  if (!(a.layer & b.mask) || !(b.layer & a.mask)) {
    return PairKind::None;
  }
  PairKind kind = PairKind::None;
  if (a.isTrigger || b.isTrigger) {
    const Body& other = a.isTrigger ? b : a;
    if (!other.isTrigger && other.motion != Motion::Static) {
      kind = PairKind::Overlap;
    }
  } else if (a.motion == Motion::Dynamic || b.motion == Motion::Dynamic) {
    kind = PairKind::Simulated;
  } else if ((a.motion == Motion::Kinematic) != (b.motion == Motion::Kinematic)) {
    kind = PairKind::Touch;
  }
  if (kind == PairKind::None) {
    return kind;
  }
  const bool ignored = a.ignored.size() <= b.ignored.size() ? Ignored(a, b.id) : Ignored(b, a.id);
  return ignored ? PairKind::None : kind;
}

bool Sensed(PairKind kind) { return kind == PairKind::Touch || kind == PairKind::Overlap; }

// What a body is, as far as which pairs it can be sensed in (touch or overlap).
enum BodyKind : uint8_t { kStaticSolid, kKinematicSolid, kDynamicSolid, kTrigger, kBodyKinds };

BodyKind KindOf(const Body& body) {
  if (body.isTrigger) {
    return kTrigger;
  }
  return body.motion == Motion::Static      ? kStaticSolid
         : body.motion == Motion::Kinematic ? kKinematicSolid
                                            : kDynamicSolid;
}

// The kinds a body of each kind can be sensed with: a trigger overlaps moving solids; a static solid touches
// kinematic ones; a kinematic solid touches static solids and overlaps triggers; a dynamic solid overlaps
// triggers (its touches with solids are Bullet's).
constexpr std::array<uint8_t, kBodyKinds> kSensedWith = {
    1u << kKinematicSolid,
    (1u << kStaticSolid) | (1u << kTrigger),
    1u << kTrigger,
    (1u << kKinematicSolid) | (1u << kDynamicSolid),
};

// Equal distances go to the lower id, so results never depend on traversal order.
bool NearerHit(const RayHit& p, const RayHit& q) {
  return std::pair(p.distance, p.body) < std::pair(q.distance, q.body);
}

}  // namespace

class PhysicsWorld::Impl : public RigidSimulation::PairRule {
 public:
  explicit Impl(glm::vec3 gravity) : simulation_(gravity, *this) {}

  bool Simulated(uint32_t a, uint32_t b) const override {
    return Classify(table_.At(a), table_.At(b)) == PairKind::Simulated;
  }

  void SetGravity(glm::vec3 gravity) { simulation_.SetGravity(gravity); }
  glm::vec3 GetGravity() const { return simulation_.GetGravity(); }

  void Step(float dt) {
    contacts_.BeginStep();
    if (!(dt > 0.0f)) {
      return;
    }
    ++stepCount_;
    BringKinematicsNearDynamics();
    simulation_.Step(dt);
    TakeSimulatedMoves();
    CollectSimulatedTouches();
    CollectMovedTouches();
    CarryUnmovedTouches();
    contacts_.EndStep();
    RetireIdleKinematics();
    for (BodyId id : moved_) {
      if (Body* body = table_.Find(id)) {
        body->moved = false;
      }
    }
    moved_.clear();
    index_.Rebalance();
  }
  const std::vector<ContactEvent>& ContactBegins() const { return contacts_.Begins(); }

  BodyId AddBody(const BodyDesc& desc) {
    assert(ValidShape(desc.shape) && "a body needs positive shape dimensions");
    assert((desc.motion != Motion::Dynamic || desc.mass > 0.0f) && "a dynamic body needs a positive mass");
    if (!ValidShape(desc.shape)) {
      return kNoBody;
    }
    Body& body = table_.Allocate();
    body.motion = desc.motion;
    body.isTrigger = desc.isTrigger;
    body.layer = desc.layer;
    body.mask = desc.mask;
    body.shape = desc.shape;
    body.pose = {desc.position, glm::normalize(desc.rotation)};
    body.user = desc.user;
    body.userId = desc.userId;
    body.simulated = !body.isTrigger || body.motion == Motion::Dynamic;
    if (body.simulated) {
      simulation_.Create(SlotOf(body), desc, body.pose);
    }
    if (body.motion == Motion::Dynamic) {
      dynamic_.push_back(body.id);
    }
    Refresh(body);
    Enter(body);
    return body.id;
  }

  void RemoveBody(BodyId id) {
    Body* body = table_.Find(id);
    if (!body) {
      return;
    }
    for (BodyId other : body->ignored) {
      if (Body* partner = table_.Find(other)) {
        std::erase(partner->ignored, id);
      }
    }
    if (body->motion == Motion::Dynamic) {
      std::erase(dynamic_, id);
    }
    if (body->enabled) {
      Leave(*body);
    }
    if (body->simulated) {
      simulation_.Destroy(SlotOf(*body));
    }
    table_.Release(*body);
  }

  bool Contains(BodyId id) const { return table_.Find(id) != nullptr; }

  void SetTransform(BodyId id, const Pose& target) {
    Body* body = table_.Find(id);
    if (!body) {
      return;
    }
    const Pose before = body->pose;
    body->pose = {target.position, glm::normalize(target.rotation)};
    if (body->inSimulation) {
      simulation_.SetPose(SlotOf(*body), body->pose);
    }
    if (body->pose.rotation == before.rotation) {
      Translate(*body);
    } else {
      Refresh(*body);
    }
    if (body->enabled) {
      Reindex(*body);
    }
  }

  Pose GetTransform(BodyId id) const {
    const Body* body = table_.Find(id);
    return body ? body->pose : Pose{};
  }

  void SetLinearVelocity(BodyId id, glm::vec3 velocity) {
    Body* body = table_.Find(id);
    if (body && body->motion == Motion::Dynamic) {
      simulation_.SetLinearVelocity(SlotOf(*body), velocity);
    }
  }

  glm::vec3 GetLinearVelocity(BodyId id) const {
    const Body* body = table_.Find(id);
    if (!body || body->motion != Motion::Dynamic) {
      return glm::vec3(0.0f);
    }
    return simulation_.GetLinearVelocity(SlotOf(*body));
  }

  void SetEnabled(BodyId id, bool enabled) {
    Body* body = table_.Find(id);
    if (!body || body->enabled == enabled) {
      return;
    }
    body->enabled = enabled;
    if (enabled) {
      Enter(*body);
    } else {
      Leave(*body);
    }
  }

  bool IsEnabled(BodyId id) const {
    const Body* body = table_.Find(id);
    return body && body->enabled;
  }

  void IgnoreCollision(BodyId a, BodyId b, bool ignore) {
    Body* x = table_.Find(a);
    Body* y = table_.Find(b);
    if (!x || !y || x == y || Ignored(*x, b) == ignore) {
      return;
    }
    if (ignore) {
      x->ignored.push_back(b);
      y->ignored.push_back(a);
      simulation_.DropPair(SlotOf(*x), SlotOf(*y));
      return;
    }
    std::erase(x->ignored, b);
    std::erase(y->ignored, a);
    simulation_.FindPair(SlotOf(*x), SlotOf(*y));
    MarkMoved(*x);  // so the pair is tested afresh at the next step
    MarkMoved(*y);
  }

  bool IsCollisionIgnored(BodyId a, BodyId b) const {
    const Body* x = table_.Find(a);
    return x && Ignored(*x, b);
  }

  const Body* Find(BodyId id) const { return table_.Find(id); }

  // Calls onHit(hit) for each visible body the ray enters within reach, nearest bounds first; onHit returns
  // the reach from then on.
  template <class OnHit>
  void TraceRay(glm::vec3 origin, glm::vec3 direction, float maxDistance, const QueryFilter& filter,
                OnHit&& onHit) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) {
      return;
    }
    const glm::vec3 dir = direction / length;
    index_.TraceRay(filter.mask, origin, dir, maxDistance, [&](uint32_t slot, float reach) {
      const Body& body = table_.At(slot);
      if (!Visible(body, filter)) {
        return reach;
      }
      auto entry = geometry::RayTest(body.solid, origin, dir, reach);
      return entry ? onHit(RayHit{body.id, origin + dir * entry->distance, entry->normal, entry->distance})
                   : reach;
    });
  }

  std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                const QueryFilter& filter) {
    std::optional<RayHit> nearest;
    TraceRay(origin, direction, maxDistance, filter, [&](const RayHit& hit) {
      if (!nearest || NearerHit(hit, *nearest)) {
        nearest = hit;
      }
      return nearest->distance;
    });
    return nearest;
  }

  std::vector<RayHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                 const QueryFilter& filter) {
    std::vector<RayHit> hits;
    TraceRay(origin, direction, maxDistance, filter, [&](const RayHit& hit) {
      hits.push_back(hit);
      return maxDistance;
    });
    std::sort(hits.begin(), hits.end(), NearerHit);
    return hits;
  }

  std::vector<BodyId> OverlapSphere(glm::vec3 center, float radius, const QueryFilter& filter) {
    std::vector<BodyId> found;
    if (!(radius >= 0.0f)) {
      return found;
    }
    const geometry::Solid sphere = geometry::MakeSolid(Shape::Sphere(radius), Pose{center});
    index_.QueryBox(filter.mask, center - glm::vec3(radius), center + glm::vec3(radius), scratch_);
    for (uint32_t slot : scratch_) {
      const Body& body = table_.At(slot);
      if (Visible(body, filter) && geometry::Overlap(body.solid, sphere, 0.0f)) {
        found.push_back(body.id);
      }
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  CapsuleMove MoveCapsule(BodyId id, glm::vec3 delta, const CapsuleMoveOptions& options) {
    Body* body = table_.Find(id);
    if (!body) {
      return {};
    }
    assert(body->motion == Motion::Kinematic && body->shape.type != ShapeType::Box &&
           "MoveCapsule moves kinematic capsules and spheres");
    if (body->motion != Motion::Kinematic || body->shape.type == ShapeType::Box) {
      return {};
    }
    CapsuleMove move;
    if (body->enabled) {
      GatherObstacles(*body, glm::length(delta));
      move = SlideCapsule(body->solid, delta, obstacles_, options);
    } else {
      move.moved = delta;  // not in the world: nothing to meet
    }
    SetTransform(id, Pose{body->pose.position + move.moved, body->pose.rotation});
    return move;
  }

 private:
  static uint32_t SlotOf(const Body& body) { return BodyTable::SlotOf(body.id); }

  static void Refresh(Body& body) {
    body.solid = geometry::MakeSolid(body.shape, body.pose);
    geometry::Bounds(body.solid, body.min, body.max);
    body.halfAxis = body.solid.b - body.solid.center;
    body.extent = body.max - body.solid.center;
  }

  // Same rotation: the cached solid only moves to the new position.
  static void Translate(Body& body) {
    const glm::vec3 at = body.pose.position;
    body.solid.center = at;
    body.solid.a = at - body.halfAxis;
    body.solid.b = at + body.halfAxis;
    body.min = at - body.extent;
    body.max = at + body.extent;
  }

  // An enabled body is in the index, and in the simulation unless it is kinematic (which joins on demand).
  void Enter(Body& body) {
    const uint32_t slot = SlotOf(body);
    index_.Insert(slot, body.layer, body.min, body.max);
    CountKind(body, +1);
    if (body.DynamicSolid()) {
      dynamicIndex_.Insert(slot, body.layer, body.min, body.max);
    }
    if (body.simulated && body.motion != Motion::Kinematic) {
      EnterSimulation(body);
    }
    MarkMoved(body);
  }

  void Leave(Body& body) {
    const uint32_t slot = SlotOf(body);
    index_.Remove(slot);
    CountKind(body, -1);
    if (body.DynamicSolid()) {
      dynamicIndex_.Remove(slot);
    }
    if (body.simulated) {
      LeaveSimulation(body);
    }
    std::erase(simulatedKinematics_, body.id);
  }

  void EnterSimulation(Body& body) {
    simulation_.Enter(SlotOf(body), body.layer, body.mask, body.pose);
    body.inSimulation = true;
  }

  void LeaveSimulation(Body& body) {
    simulation_.Leave(SlotOf(body));
    body.inSimulation = false;
  }

  void Reindex(Body& body) {
    index_.Update(SlotOf(body), body.min, body.max);
    if (body.DynamicSolid()) {
      dynamicIndex_.Update(SlotOf(body), body.min, body.max);
    }
    MarkMoved(body);
  }

  void CountKind(const Body& body, int by) {
    const BodyKind kind = KindOf(body);
    for (uint32_t bits = body.layer; bits != 0; bits &= bits - 1) {
      const int layer = std::countr_zero(bits);
      for (uint32_t seen = body.mask; seen != 0; seen &= seen - 1) {
        const int seenLayer = std::countr_zero(seen);
        int& count = seeingCount_[kind][seenLayer][layer];
        count += by;
        if (count > 0) {
          layersSeeing_[kind][seenLayer] |= 1u << layer;
        } else {
          layersSeeing_[kind][seenLayer] &= ~(1u << layer);
        }
      }
    }
  }

  // The layers of the body's mask holding a body of one of `kinds` whose own mask holds the body's layer.
  uint32_t LayersMeeting(const Body& body, uint8_t kinds) const {
    uint32_t layers = 0;
    for (int kind = 0; kind < kBodyKinds; ++kind) {
      if (!(kinds & (1u << kind))) {
        continue;
      }
      for (uint32_t bits = body.layer; bits != 0; bits &= bits - 1) {
        layers |= layersSeeing_[kind][std::countr_zero(bits)];
      }
    }
    return body.mask & layers;
  }

  // The layers holding a body it could be sensed with: the rest cannot add a touch (hit zones that see only
  // shots never answer a walking capsule).
  uint32_t SensedLayers(const Body& body) const { return LayersMeeting(body, kSensedWith[KindOf(body)]); }

  void MarkMoved(Body& body) {
    if (body.moved) {
      return;
    }
    body.moved = true;
    moved_.push_back(body.id);
  }

  static bool Visible(const Body& body, const QueryFilter& filter) {
    if (!(body.layer & filter.mask) || (body.isTrigger && !filter.includeTriggers)) {
      return false;
    }
    return !filter.exclude || (body.id != filter.exclude && !Ignored(body, filter.exclude));
  }

  // The solid static and kinematic bodies the capsule could meet within `reach`.
  void GatherObstacles(const Body& mover, float reach) {
    const glm::vec3 margin(reach + 2.0f * kCapsuleSkin);
    // Only layers with such a body: a layer of triggers (hit zones) would be brought up to date for nothing.
    const uint32_t layers = LayersMeeting(mover, (1u << kStaticSolid) | (1u << kKinematicSolid));
    index_.QueryBox(layers, mover.min - margin, mover.max + margin, scratch_);
    obstacles_.clear();
    for (uint32_t slot : scratch_) {
      const Body& other = table_.At(slot);
      if (&other == &mover || other.isTrigger || other.motion == Motion::Dynamic) {
        continue;
      }
      if (!(mover.layer & other.mask) || Ignored(mover, other.id)) {
        continue;
      }
      obstacles_.push_back(other.solid);
    }
  }

  // Kinematic bodies join the simulation only where a dynamic body could meet them, so walking NPCs cost
  // Bullet nothing while no crate, grenade or ragdoll is around.
  void BringKinematicsNearDynamics() {
    if (dynamic_.empty()) {
      return;  // nothing for a kinematic body to meet; spares a look at every body that moved
    }
    const glm::vec3 reach(kSimulationReach);
    for (BodyId id : moved_) {
      Body* body = table_.Find(id);
      if (!body || !body->enabled || !body->KinematicSolid()) {
        continue;
      }
      dynamicIndex_.QueryBox(body->mask, body->min - reach, body->max + reach, scratch_);
      for (uint32_t slot : scratch_) {
        if (Classify(*body, table_.At(slot)) == PairKind::Simulated) {
          Need(*body);
          break;
        }
      }
    }
    for (BodyId id : dynamic_) {
      Body& body = *table_.Find(id);
      if (!body.enabled || body.isTrigger || !simulation_.IsAwake(SlotOf(body))) {
        continue;
      }
      const glm::vec3 ahead =
          reach + glm::abs(simulation_.GetLinearVelocity(SlotOf(body))) * kLookAheadSeconds;
      index_.QueryBox(body.mask, body.min - ahead, body.max + ahead, scratch_);
      for (uint32_t slot : scratch_) {
        Body& other = table_.At(slot);
        if (other.KinematicSolid() && Classify(body, other) == PairKind::Simulated) {
          Need(other);
        }
      }
    }
  }

  void Need(Body& kinematic) {
    kinematic.lastNeeded = stepCount_;
    if (kinematic.inSimulation) {
      return;
    }
    EnterSimulation(kinematic);
    simulatedKinematics_.push_back(kinematic.id);
  }

  void RetireIdleKinematics() {
    std::erase_if(simulatedKinematics_, [this](BodyId id) {
      Body& body = *table_.Find(id);
      if (stepCount_ - body.lastNeeded <= kSimulationLinger) {
        return false;
      }
      LeaveSimulation(body);
      return true;
    });
  }

  // Dynamic bodies Bullet moved this step: new pose, bounds and index entry, and their touches need testing.
  void TakeSimulatedMoves() {
    for (BodyId id : dynamic_) {
      Body& body = *table_.Find(id);
      if (!body.enabled || !simulation_.IsAwake(SlotOf(body))) {
        continue;
      }
      body.pose = simulation_.GetPose(SlotOf(body));
      Refresh(body);
      Reindex(body);
    }
  }

  // Simulated pairs touch when Bullet's manifold has a point within the slop. A kinematic body in such a pair
  // stays in the simulation.
  void CollectSimulatedTouches() {
    simulation_.ForEachPair(kTouchSlop, [this](uint32_t p, uint32_t q, const glm::vec3* point) {
      Body& a = table_.At(p);
      Body& b = table_.At(q);
      if (Classify(a, b) != PairKind::Simulated) {
        return;
      }
      if (a.KinematicSolid()) {
        a.lastNeeded = stepCount_;
      }
      if (b.KinematicSolid()) {
        b.lastNeeded = stepCount_;
      }
      if (point) {
        contacts_.Touch(a.id, b.id, false, *point);
      }
    });
  }

  // Touches and overlaps by exact test, for every pair with a body that moved since the last step.
  void CollectMovedTouches() {
    for (BodyId id : moved_) {
      const Body* body = table_.Find(id);
      if (!body || !body->enabled) {
        continue;
      }
      const uint32_t layers = SensedLayers(*body);
      if (layers == 0) {
        continue;
      }
      index_.QueryBox(layers, body->min - glm::vec3(kTouchSlop), body->max + glm::vec3(kTouchSlop), scratch_);
      for (uint32_t slot : scratch_) {
        const Body& other = table_.At(slot);
        // A pair of two moved bodies is tested once, from the lower id.
        if (&other == body || (other.moved && other.id < body->id)) {
          continue;
        }
        const PairKind kind = Classify(*body, other);
        if (!Sensed(kind)) {
          continue;
        }
        const float slop = kind == PairKind::Touch ? kTouchSlop : 0.0f;
        if (auto point = geometry::Overlap(body->solid, other.solid, slop)) {
          contacts_.Touch(body->id, other.id, kind == PairKind::Overlap, *point);
        }
      }
    }
  }

  // A touch or overlap between two bodies that did not move stays as it was.
  void CarryUnmovedTouches() {
    for (const auto& [a, b] : contacts_.Touching()) {
      const Body* x = table_.Find(a);
      const Body* y = table_.Find(b);
      if (!x || !y || x->moved || y->moved || !x->enabled || !y->enabled) {
        continue;
      }
      const PairKind kind = Classify(*x, *y);
      if (Sensed(kind)) {
        contacts_.Touch(a, b, kind == PairKind::Overlap, glm::vec3(0.0f));
      }
    }
  }

  static constexpr float kLookAheadSeconds = 0.05f;

  BodyTable table_;
  RigidSimulation simulation_;
  LayerIndex index_;         // every enabled body
  LayerIndex dynamicIndex_;  // enabled dynamic solid bodies, to find the kinematic bodies they could meet
  ContactTracker contacts_;
  uint32_t stepCount_ = 0;
  std::vector<BodyId> dynamic_;
  std::vector<BodyId> simulatedKinematics_;
  std::vector<BodyId> moved_;  // bodies moved, added or re-enabled since the last contact pass
  // Enabled bodies per kind, layer of their mask and layer they are on; and per kind and layer of their mask,
  // the layers holding at least one.
  std::array<std::array<std::array<int, 32>, 32>, kBodyKinds> seeingCount_{};
  std::array<std::array<uint32_t, 32>, kBodyKinds> layersSeeing_{};
  // Reused between calls so queries and steps do not allocate once warmed up.
  std::vector<uint32_t> scratch_;
  std::vector<geometry::Solid> obstacles_;
};

PhysicsWorld::PhysicsWorld(glm::vec3 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(glm::vec3 gravity) { impl_->SetGravity(gravity); }
glm::vec3 PhysicsWorld::GetGravity() const { return impl_->GetGravity(); }
void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
const std::vector<ContactEvent>& PhysicsWorld::ContactBegins() const { return impl_->ContactBegins(); }
BodyId PhysicsWorld::AddBody(const BodyDesc& desc) { return impl_->AddBody(desc); }
void PhysicsWorld::RemoveBody(BodyId body) { impl_->RemoveBody(body); }
bool PhysicsWorld::Contains(BodyId body) const { return impl_->Contains(body); }
void PhysicsWorld::SetTransform(BodyId body, const Pose& pose) { impl_->SetTransform(body, pose); }
Pose PhysicsWorld::GetTransform(BodyId body) const { return impl_->GetTransform(body); }
void PhysicsWorld::SetLinearVelocity(BodyId body, glm::vec3 v) { impl_->SetLinearVelocity(body, v); }
glm::vec3 PhysicsWorld::GetLinearVelocity(BodyId body) const { return impl_->GetLinearVelocity(body); }
void PhysicsWorld::SetEnabled(BodyId body, bool enabled) { impl_->SetEnabled(body, enabled); }
bool PhysicsWorld::IsEnabled(BodyId body) const { return impl_->IsEnabled(body); }
void PhysicsWorld::IgnoreCollision(BodyId a, BodyId b, bool ignore) { impl_->IgnoreCollision(a, b, ignore); }
bool PhysicsWorld::IsCollisionIgnored(BodyId a, BodyId b) const { return impl_->IsCollisionIgnored(a, b); }

void* PhysicsWorld::GetUser(BodyId body) const {
  const Body* found = impl_->Find(body);
  return found ? found->user : nullptr;
}
uint64_t PhysicsWorld::GetUserId(BodyId body) const {
  const Body* found = impl_->Find(body);
  return found ? found->userId : 0;
}
Motion PhysicsWorld::GetMotion(BodyId body) const {
  const Body* found = impl_->Find(body);
  return found ? found->motion : Motion::Static;
}
bool PhysicsWorld::IsTrigger(BodyId body) const {
  const Body* found = impl_->Find(body);
  return found && found->isTrigger;
}

std::optional<RayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            const QueryFilter& filter) const {
  return impl_->Raycast(origin, direction, maxDistance, filter);
}

std::vector<RayHit> PhysicsWorld::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                             const QueryFilter& filter) const {
  return impl_->RaycastAll(origin, direction, maxDistance, filter);
}

std::vector<BodyId> PhysicsWorld::OverlapSphere(glm::vec3 center, float radius,
                                                const QueryFilter& filter) const {
  return impl_->OverlapSphere(center, radius, filter);
}

CapsuleMove PhysicsWorld::MoveCapsule(BodyId body, glm::vec3 desiredDelta,
                                      const CapsuleMoveOptions& options) {
  return impl_->MoveCapsule(body, desiredDelta, options);
}

}  // namespace physics
