#include "app/mission_pause.h"

#include "platform/engine/engine.h"

namespace app {

bool PauseMission(engine::Engine& engine) {
  // Already frozen: paused, or a panel that stops the world is up.
  if (engine.time().timeScale() == 0) return false;
  const engine::TypeInfo* type = engine.registry().Find("GameManager");
  const engine::OperationInfo* pause = type != nullptr ? type->FindOperation("OnPauseButton") : nullptr;
  if (pause == nullptr || pause->takesArgument) return false;
  for (engine::Component* controller : engine.FindComponentsOfType(*type, false)) {
    if (!controller->isActiveAndEnabled()) continue;
    engine.Guarded("OnPauseButton", controller, [&] { pause->call(*controller, nullptr); });
    return true;
  }
  return false;
}

}  // namespace app
