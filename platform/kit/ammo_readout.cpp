/*
 * Keeps a text label showing the current weapon's ammunition, sized to the window. Each frame
 * compares numbers and width with those last shown and rebuilds only on a change.
 */
#include "platform/kit/ammo_readout.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/kit/shooter_arsenal.h"
#include "platform/kit/shooter_weapon.h"

namespace kit {

void AmmoReadout::Start() {
  if (!label) label = GetComponent<engine::Text>();
  if (!arsenal) arsenal = engine().FindObjectOfType<ShooterArsenal>();
}

void AmmoReadout::LateUpdate() {
  ShooterArsenal* source = arsenal.get();
  ShooterWeapon* weapon = source != nullptr ? source->CurrentWeapon() : nullptr;
  const AmmoNumbers numbers = weapon != nullptr ? weapon->Numbers() : AmmoNumbers{false, 0, 0};
  const int width = engine().backend().Width();
  if (built_ && numbers == shown_ && width == width_) return;
  Rebuild(numbers, width);
}

void AmmoReadout::Rebuild(const AmmoNumbers& numbers, int width) {
  // Set even without a label, so a missing one is not retried until the numbers or width change.
  built_ = true;
  shown_ = numbers;
  width_ = width;
  ++rebuilds_;
  engine::Text* text = label.get();
  if (text == nullptr) return;
  KitHooks* hooks = HooksOf(engine());
  text->text = hooks != nullptr ? hooks->AmmoLabel(numbers) : KitHooks::DefaultAmmoLabel(numbers);
  // A width of 1280 at 40 per point gives size 32; the divisor is at least 1, the size at least
  // 12.
  text->fontSize = std::max(12, static_cast<int>(std::lround(width / std::max(widthPerFontPoint, 1.0f))));
}

}  // namespace kit
