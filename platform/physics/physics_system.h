// The physics layer of one engine: a fixed-step system that owns a PhysicsWorld, keeps the bodies of the
// enabled colliders where their objects are, moves dynamic objects where the world put them, and delivers
// contact begins as OnCollisionEnter (other object) and OnTriggerEnter (other collider) to the components of
// both objects (the enabled components of active objects). Queries answer in game objects and colliders.
// Install one per engine before scenes load; it must be destroyed before its engine.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"

namespace physics {

class Collider;

class PhysicsSystem : public engine::FixedStepSystem {
 public:
  // Registers itself as the engine's fixed-step system and as its PhysicsSystem service.
  explicit PhysicsSystem(engine::Engine& engine, glm::vec3 gravity = {0.0f, -9.81f, 0.0f});
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The engine's system, or null when none is installed.
  static PhysicsSystem* Of(const engine::Engine& engine) { return engine.GetService<PhysicsSystem>(); }

  // Pushes moved objects into the world, steps it, moves dynamic objects and keeps the step's begins.
  void Step(float dt) override;
  // Each begin of the last Step, once, to both sides; a side destroyed meanwhile is skipped.
  void DeliverContacts() override;

  std::optional<RaycastHit> Raycast(engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                                    const RayQuery& query = {});
  // Nearest first.
  std::vector<RaycastHit> RaycastAll(engine::Vec3 origin, engine::Vec3 direction, float maxDistance,
                                     const RayQuery& query = {});
  // Colliders touching the sphere, in the world's body order.
  std::vector<Collider*> OverlapSphere(engine::Vec3 center, float radius, const RayQuery& query = {});

  // The pair stops touching and reporting (kept while either collider leaves and rejoins the world).
  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  bool IsCollisionIgnored(const Collider& a, const Collider& b) const;

  // Slides a kinematic capsule or sphere collider by up to `delta` and moves its object with it.
  CapsuleMove MoveCapsule(Collider& collider, engine::Vec3 delta, const CapsuleMoveOptions& options = {});

  // A dynamic collider's body velocity (zero for others); setting it wakes the body.
  engine::Vec3 Velocity(const Collider& collider) const;
  void SetVelocity(const Collider& collider, engine::Vec3 velocity);

  PhysicsWorld& world() { return world_; }
  size_t colliderCount() const { return entries_.size(); }

  // Colliders call these from their enable, disable and refresh steps.
  void Attach(Collider& collider);
  void Detach(Collider& collider);

 private:
  struct Entry {
    Collider* collider;
    Pose pose;        // the object's pose as last given to or taken from the world
    Pose bodyPose;    // dynamic: where the world had the body when last taken
    bool writesBack;  // dynamic with its Rigidbody on the same object: the world moves the object
  };
  struct PendingContact {
    engine::Handle<Collider> a, b;
    bool isTrigger;
    engine::Vec3 point;
  };
  struct IgnoredPair {
    engine::Handle<Collider> a, b;
  };
  static Pose PoseOf(const Collider& collider);
  void PushMovedObjects();
  void TakeDynamicMoves();
  void ApplyIgnores(Collider& collider);
  std::optional<RaycastHit> HitFor(const RayHit& hit, const RayQuery& query) const;
  Collider* ColliderOf(BodyId body) const;

  engine::Engine& engine_;
  PhysicsWorld world_;
  std::vector<Entry> entries_;
  size_t writers_ = 0;  // entries with writesBack
  std::vector<PendingContact> pending_;
  std::vector<IgnoredPair> ignored_;
};

}  // namespace physics
