// Anything entering this trigger switches `triggerToActivate` on (the climb volume at a ledge); it is never
// switched off here.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace physics {
class BoxCollider;
}

class EdgeClimbTriggerActivate : public engine::Component {
 public:
  engine::Handle<physics::BoxCollider> triggerToActivate;

  void OnTriggerEnter(engine::Component* otherCollider) override;
};
