/*
 * Ages a bullet mark from the moment it was enabled, fades it and gives up its root.
 */
#include "platform/kit/bullet_mark.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/kit/object_pool.h"

namespace kit {

void BulletMark::Awake() {
  if (!rootObject) rootObject = &gameObject();
}

void BulletMark::OnEnable() {
  // Each reuse from the pool starts a fresh life.
  shownAt_ = engine().time().timeAsDouble();
  alpha = 1;
}

void BulletMark::Update() {
  const float age = static_cast<float>(engine().time().timeAsDouble() - shownAt_);
  if (age < lifetime) return;
  // With lifetime 8 and fadeTime 2, age 9 gives 0.5; a zero fadeTime skips the division.
  alpha = fadeTime > 0 ? std::clamp(1.0f - (age - lifetime) / fadeTime, 0.0f, 1.0f) : 0.0f;
  if (alpha <= 0) ParkOrDestroy(root());
}

}  // namespace kit
