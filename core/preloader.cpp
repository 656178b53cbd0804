// Start-up fade and the switch to the main menu.
#include "core/preloader.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

void Preloader::Start() {
  fadeGroup = engine().FindObjectOfType<engine::CanvasGroup>();
  if (!fadeGroup) {
    engine::Log::Error("Preloader: the start-up scene has no canvas group to fade; the game cannot start");
    return;
  }
  fadeGroup->alpha = 1;
}

void Preloader::Update() {
  auto& time = engine().time();
  if (time.timeScale() == 0) time.set_timeScale(1);
  if (!fadeGroup) return;
  const float t = time.time();
  // Opacity is 0 to 1; the raw curve runs below 0 while the logo holds.
  if (t < minimumLogoTime) fadeGroup->alpha = std::clamp(1 - t, 0.0f, 1.0f);
  if (t > minimumLogoTime) {
    fadeGroup->alpha = std::clamp(t - minimumLogoTime, 0.0f, 1.0f);
    // Asked again every frame until the switch happens; the request is idempotent.
    if (fadeGroup->alpha >= 1) engine().scenes().LoadScene("MainMenu");
  }
}
