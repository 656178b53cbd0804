// Bullet's part of the world: rigid bodies that take part in the dynamics, the step, and the contacts of the
// pairs it simulates. Bodies are named by the world's slot numbers; no Bullet type shows here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/physics/physics_types.h"

namespace physics {

class RigidSimulation {
 public:
  // Decides which pairs Bullet simulates; every other pair the world handles itself.
  class PairRule {
   public:
    virtual ~PairRule() = default;
    virtual bool Simulated(uint32_t a, uint32_t b) const = 0;
  };

  RigidSimulation(glm::vec3 gravity, const PairRule& rule);
  ~RigidSimulation();
  RigidSimulation(const RigidSimulation&) = delete;
  RigidSimulation& operator=(const RigidSimulation&) = delete;

  void SetGravity(glm::vec3 gravity);
  glm::vec3 GetGravity() const;

  // A Bullet body for the slot, outside the simulation until Enter.
  void Create(uint32_t slot, const BodyDesc& desc, const Pose& pose);
  void Destroy(uint32_t slot);
  // Enters at `pose`; a kinematic body enters at rest (its first step derives no velocity from before).
  void Enter(uint32_t slot, uint32_t layer, uint32_t mask, const Pose& pose);
  void Leave(uint32_t slot);
  bool InWorld(uint32_t slot) const;

  // Bodies in the simulation only. Kinematic: reached over the next step. Others: teleported (and woken).
  void SetPose(uint32_t slot, const Pose& pose);
  Pose GetPose(uint32_t slot) const;
  void SetLinearVelocity(uint32_t slot, glm::vec3 velocity);
  glm::vec3 GetLinearVelocity(uint32_t slot) const;
  // False once Bullet has put a resting body to sleep.
  bool IsAwake(uint32_t slot) const;

  void Step(float dt);

  // Every simulated pair whose bounds overlap, with the nearest contact point when the bodies are within slop
  // of each other (null otherwise).
  void ForEachPair(float slop, const std::function<void(uint32_t, uint32_t, const glm::vec3*)>& visit);
  // For ignores: forget the pair now, or look for it again now (Bullet only looks when bounds change).
  void DropPair(uint32_t a, uint32_t b);
  void FindPair(uint32_t a, uint32_t b);

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace physics
