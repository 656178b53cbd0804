/*
 * Accepts collisions by the other object's exact name and gives each accepted one its own
 * coroutine, which shows the warning, waits and hides it.
 */
#include "mission/area_out_of_bound.h"

#include "mission/scene_instance.h"

void AreaOutOfBound::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject == nullptr || collision.gameObject->name() != "FPS Player") return;
  StartCoroutine(ShowWarning());
}

engine::Routine AreaOutOfBound::ShowWarning() {
  mission::ShowObject(warningImage, true);
  co_await engine::Seconds{kWarningSeconds};
  mission::ShowObject(warningImage, false);
}
