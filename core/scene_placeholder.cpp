// Placeholder scene controls.
#include "core/scene_placeholder.h"

#include "core/load_asynchronously.h"
#include "core/sound_manager.h"
#include "platform/engine/engine.h"

void ScenePlaceholder::PlayClick() {
  // Fixture scenes in tests may run without the start-up scene's services.
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayButtonSound();
}

void ScenePlaceholder::OnLoadButton() {
  PlayClick();
  StartCoroutine(LoadAsynchronously(engine(), sceneName, loadingPanel, loadingSlider));
}

void ScenePlaceholder::OnRestartButton() {
  PlayClick();
  StartCoroutine(LoadAsynchronously(engine(), loadingPanel, loadingSlider));
}
