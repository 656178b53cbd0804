/*
 * Start and the first Update share PlacePlayer, which looks both objects up afresh and moves
 * nothing if either is missing.
 */
#include "mission/player_positions.h"

#include "platform/engine/engine.h"

void playerPositions::Start() { PlacePlayer(); }

void playerPositions::Update() {
  if (isPlayerPositionUpdated) return;
  PlacePlayer();
  // Set whether or not both objects were found, so there is no later attempt.
  isPlayerPositionUpdated = true;
}

void playerPositions::PlacePlayer() {
  player = engine().Find("FPS Player");
  playerPos = engine().FindWithTag("Position/Player");
  if (player && playerPos) player->transform().SetPosition(playerPos->transform().position());
}
