/*
 * Enables the referenced box collider when anything enters; later entries simply set it again.
 */
#include "mission/edge_climb_trigger_activate.h"

#include "platform/physics/box_collider.h"

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Component* /*otherCollider*/) {
  if (physics::BoxCollider* trigger = triggerToActivate.get()) trigger->set_enabled(true);
}
