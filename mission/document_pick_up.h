// The mission's document: the player takes it with the kit's use action (its collider is tagged "Usable"),
// which sets the objective manager's picked-up flag and, with `removeOnUse`, frees what the kit attached to
// it and removes it. The player walks through it.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace kit {
class ShooterPlayer;
}

class DocumentPickUp : public engine::Component {
 public:
  engine::Handle<engine::GameObject> playerObj;  // found at start: the object the main camera's kit names
  engine::Transform* myTransform = nullptr;      // found at start
  bool removeOnUse = true;
  engine::Handle<kit::ShooterPlayer> player;  // found at start

  void Start() override;

  // The use action's message.
  void PickUpItem();
  // Bullet marks below the document go back to the pool; arrows stuck in it drop loose, to be picked up.
  void FreePooledObjects();
};
