// The timed HUD effects of the mission controller: hit feedback texts, hint overlays, the enlarged minimap
// marker of the mission's document and the banner. Every wait is game time, so a frozen world holds them.
#include "mission/game_manager.h"
#include "mission/scene_instance.h"
#include "platform/engine/log.h"
#include "platform/minimap/minimap_pin.h"

namespace {

constexpr float kVibratingSeconds = 0.3f;
constexpr float kFloatingSeconds = 0.8f;
constexpr float kHintSeconds = 5.0f;
constexpr float kBlinkSeconds = 1.0f;
constexpr float kDeScaleSeconds = 1.2f;
constexpr float kEnlarged = 2.0f;
constexpr float kNormal = 1.0f;

// Shows `object` for `seconds`; each run hides it at its own end, even over a later run's showing.
engine::Routine ShowFor(engine::Handle<engine::GameObject> object, float seconds) {
  mission::ShowObject(object, true);
  co_await engine::Seconds{seconds};
  mission::ShowObject(object, false);
}

}  // namespace

void GameManager::ShowShotStatus() { StartCoroutine(VibratingText()); }
void GameManager::BodyShotStatus() { StartCoroutine(FloatingText()); }

engine::Routine GameManager::VibratingText() {
  return ShowFor(shotStatusVibratingTextObject, kVibratingSeconds);
}
engine::Routine GameManager::FloatingText() {
  return ShowFor(shotStatusFloatingTextObject, kFloatingSeconds);
}
engine::Routine GameManager::ShowHint() { return ShowFor(showHintText, kHintSeconds); }
engine::Routine GameManager::StartWaitTime(float time) {
  return ShowFor(achievementUnlockedImageObject, time);
}

engine::Routine GameManager::DisplayHint() {
  mission::ShowObject(hints, true);
  SetMarkerScale(kEnlarged);
  co_await engine::Seconds{kHintSeconds};
  mission::ShowObject(hints, false);
  SetMarkerScale(kNormal);
}

engine::Routine GameManager::BlinkObj() {
  engine::Log::Info("hi");
  isHintButtonPressed = true;
  SetMarkerScale(kEnlarged);
  co_await engine::Seconds{kBlinkSeconds};
}

engine::Routine GameManager::DeScale() {
  co_await engine::Seconds{kDeScaleSeconds};
  SetMarkerScale(kNormal);
  co_await engine::Seconds{kDeScaleSeconds};
  isHintButtonPressed = false;
}

void GameManager::SetMarkerScale(float scale) {
  minimap::MinimapPin* pin = mapMarker.get();
  engine::RectTransform* rect = pin != nullptr ? pin->markerRect() : nullptr;
  if (rect != nullptr) rect->transform().localScale = engine::Vec3(scale);
}
