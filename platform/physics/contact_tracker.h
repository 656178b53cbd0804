// Turns each step's set of touching pairs into begin events: a pair reports in the first step it touches
// after a step in which it did not.
#pragma once

#include <utility>
#include <vector>

#include "platform/physics/physics_types.h"

namespace physics {

class ContactTracker {
 public:
  // Starts collecting the touches of a new step.
  void BeginStep();
  // A pair touching in this step, in either order, at most once per step.
  void Touch(BodyId a, BodyId b, bool isTriggerPair, glm::vec3 point);
  // Ends the step: Begins() then holds the pairs that started touching, ordered by (bodyA, bodyB).
  void EndStep();

  const std::vector<ContactEvent>& Begins() const { return begins_; }
  // The pairs touching at the end of the last step (lower id first), until the next EndStep.
  const std::vector<std::pair<BodyId, BodyId>>& Touching() const { return previous_; }

 private:
  std::vector<ContactEvent> touching_;
  std::vector<std::pair<BodyId, BodyId>> previous_;
  std::vector<ContactEvent> begins_;
};

}  // namespace physics
