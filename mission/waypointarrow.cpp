/*
 * Decides once, at start, whether the arrow stays active, then turns it each frame; without a save
 * manager the level counts as 0, which hides it.
 */
#include "mission/waypointarrow.h"

#include "core/save_manager.h"
#include "platform/engine/game_object.h"

void waypointarrow::Start() {
  SaveManager* save = SaveManager::Instance.get();
  const int level = save != nullptr ? save->state.currentLevel : 0;
  if (level != kArrowMission) gameObject().SetActive(false);
}

void waypointarrow::Update() {
  if (engine::GameObject* t = target.get()) transform().LookAt(t->transform().position());
}
