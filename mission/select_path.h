// The end zone of a mission: the player's collider (tagged "Player") entering this trigger ends the mission
// through the controller's `isGameEnded`, on every entry.
#pragma once

#include "platform/engine/component.h"

class SelectPath : public engine::Component {
 public:
  void OnTriggerEnter(engine::Component* otherCollider) override;
};
