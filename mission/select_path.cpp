/*
 * Turns the player's entry into the end of the mission by setting a controller flag; null,
 * untagged colliders and an absent controller change nothing.
 */
#include "mission/select_path.h"

#include "mission/game_manager.h"
#include "platform/engine/game_object.h"

void SelectPath::OnTriggerEnter(engine::Component* otherCollider) {
  if (otherCollider == nullptr || !otherCollider->gameObject().CompareTag("Player")) return;
  if (GameManager* game = GameManager::Instance.get()) game->isGameEnded = true;
}
