// Puts the player ("FPS Player") on the spawn marker (tagged "Position/Player") at start and once more on the
// first frame, once the mission's content is live; never again.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class playerPositions : public engine::Component {
 public:
  bool isPlayerPositionUpdated = false;
  engine::Handle<engine::GameObject> playerPos;
  engine::Handle<engine::GameObject> player;

  void Start() override;
  void Update() override;

 private:
  void PlacePlayer();
};
