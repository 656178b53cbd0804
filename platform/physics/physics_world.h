// A physics world of boxes, spheres and capsules: static, kinematic and dynamic bodies, triggers, per-pair
// collision ignore, ray and sphere queries, contact-begin events and a sliding capsule mover. Deterministic:
// the same calls in the same order give the same results bit for bit. One thread at a time.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/physics_types.h"

namespace physics {

// Which pairs touch and report (each also needs matching layers and no ignore between them):
//   dynamic with any solid body: simulated contact;  kinematic with static: touch (no push, but it reports);
//   trigger with a kinematic or dynamic solid body: overlap.
// Never: static with static, kinematic with kinematic, trigger with static, trigger with trigger.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(glm::vec3 gravity = {0.0f, -9.81f, 0.0f});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void SetGravity(glm::vec3 gravity);
  glm::vec3 GetGravity() const;

  // One fixed step of dt seconds: kinematic bodies arrive where they were put, dynamic ones move, then
  // ContactBegins() lists the pairs that started touching in this step.
  void Step(float dt);
  const std::vector<ContactEvent>& ContactBegins() const;

  // Operations on a removed or unknown id do nothing; queries about one return defaults.
  BodyId AddBody(const BodyDesc& desc);
  void RemoveBody(BodyId body);
  bool Contains(BodyId body) const;

  // Kinematic: the body goes there over the next step (queries see it there at once). Others: teleport.
  void SetTransform(BodyId body, const Pose& pose);
  Pose GetTransform(BodyId body) const;
  // Dynamic bodies only; others report zero (a kinematic body moves only where it is put).
  void SetLinearVelocity(BodyId body, glm::vec3 velocity);
  glm::vec3 GetLinearVelocity(BodyId body) const;

  // A disabled body takes part in no contact, trigger, ray or query, and keeps its state for re-enabling.
  void SetEnabled(BodyId body, bool enabled);
  bool IsEnabled(BodyId body) const;

  // The pair stops (or starts again) touching and reporting; also honoured by queries that exclude one of
  // them.
  void IgnoreCollision(BodyId a, BodyId b, bool ignore = true);
  bool IsCollisionIgnored(BodyId a, BodyId b) const;

  void* GetUser(BodyId body) const;
  uint64_t GetUserId(BodyId body) const;
  Motion GetMotion(BodyId body) const;
  bool IsTrigger(BodyId body) const;

  // The nearest body the ray enters within maxDistance (direction need not be unit length). A ray starting
  // inside a body does not hit that body.
  std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                const QueryFilter& filter = {}) const;
  // Every body the ray enters, nearest first.
  std::vector<RayHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                 const QueryFilter& filter = {}) const;
  // Bodies touching the sphere, in id order.
  std::vector<BodyId> OverlapSphere(glm::vec3 center, float radius, const QueryFilter& filter = {}) const;

  // Moves a kinematic capsule (or sphere) by up to desiredDelta, stopping at and sliding along the solid
  // static and kinematic bodies its layers meet, so it cannot pass through walls. Dynamic bodies do not block
  // it; the step pushes them. Pass the fall (gravity) in every move for `grounded` to be meaningful.
  CapsuleMove MoveCapsule(BodyId body, glm::vec3 desiredDelta, const CapsuleMoveOptions& options = {});

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace physics
