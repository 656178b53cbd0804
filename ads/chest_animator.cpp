// Chest animation: a sideways wobble, advanced by game time times its playback speed.
#include "ads/chest_animator.h"

#include <cmath>
#include <numbers>

#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"

namespace Lumo::AdModule {

void ChestAnimator::Awake() {
  if (auto* rect = GetComponent<engine::RectTransform>()) rest_ = rect->anchoredPosition;
}

void ChestAnimator::Update() {
  if (cycleSeconds <= 0) return;
  time_ = std::fmod(time_ + engine().time().deltaTime() * speed, cycleSeconds);
  auto* rect = GetComponent<engine::RectTransform>();
  if (rect == nullptr) return;
  const float phase = 2 * std::numbers::pi_v<float> * time_ / cycleSeconds;
  rect->anchoredPosition = rest_ + engine::Vec2(amplitude * std::sin(phase), 0);
}

}  // namespace Lumo::AdModule
