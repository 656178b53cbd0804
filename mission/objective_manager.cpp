/*
 * Awake claims the shared Instance, and Start shows a line only if this object holds it, so the
 * claim must come first. The line is chosen by the saved mission index.
 */
#include "mission/objective_manager.h"

#include "core/save_manager.h"
#include "mission/scene_instance.h"

engine::Handle<ObjectiveManager> ObjectiveManager::Instance;

namespace {
constexpr int kMissionsWithObjective = 5;
}

void ObjectiveManager::Awake() { mission::RegisterSceneInstance(Instance, *this); }

void ObjectiveManager::Start() {
  if (Instance.get() == this) UpdateObjectiveText();
}

void ObjectiveManager::UpdateObjectiveText() {
  SaveManager* save = SaveManager::Instance.get();
  // Without a save manager the first mission's line is shown.
  const int level = save != nullptr ? save->state.currentLevel : 0;
  // Both limits apply: with three lines, index 3 shows nothing, and index 5 shows nothing however
  // many lines exist.
  if (level < 0 || level >= kMissionsWithObjective || level >= static_cast<int>(levelObjectives.size()))
    return;
  mission::ShowObject(levelObjectives[static_cast<size_t>(level)], true);
}
