/*
 * Start overwrites local depth and scale, leaving local x and y as the scene set them.
 */
#include "mission/moon_control.h"

#include "platform/engine/transform.h"

void MoonControl::Start() {
  transform().localPosition.z = distance;
  transform().localScale = engine::Vec3(scale);
}
