/*
 * Pauses a running mission by finding its controller through the type registry by name and calling
 * its pause operation. PauseAfterLeaving reads the input, then asks PlayerInControl, then
 * PauseMission. A time scale of 0 is the shared sign that the world stands still, and both of the
 * latter refuse then.
 */
#include "app/mission_pause.h"

#include "platform/engine/engine.h"
#include "platform/kit/shooter_player.h"

namespace app {

bool PauseMission(engine::Engine& engine) {
  // Already frozen: paused, or a panel that stops the world is up.
  if (engine.time().timeScale() == 0) return false;
  const engine::TypeInfo* type = engine.registry().Find("GameManager");
  const engine::OperationInfo* pause = type != nullptr ? type->FindOperation("OnPauseButton") : nullptr;
  if (pause == nullptr || pause->takesArgument) return false;
  for (engine::Component* controller : engine.FindComponentsOfType(*type, false)) {
    if (!controller->isActiveAndEnabled()) continue;
    // True means that the handler was called, not that the world stopped. Further controllers are
    // left alone.
    engine.Guarded("OnPauseButton", controller, [&] { pause->call(*controller, nullptr); });
    return true;
  }
  return false;
}

bool PlayerInControl(const engine::Engine& engine) {
  const kit::ShooterPlayer* player = engine.FindObjectOfType<kit::ShooterPlayer>();
  return player != nullptr && player->enabled() && player->readInput && !player->isDead() &&
         engine.time().timeScale() > 0;
}

bool PauseAfterLeaving(engine::Engine& engine) {
  const engine::Input& input = engine.input();
  const bool left = input.GetKeyDown(engine::KeyCode::Escape) || input.focusLost();
  return left && PlayerInControl(engine) && PauseMission(engine);
}

}  // namespace app
