// The shared scene-load routine.
#include "core/load_asynchronously.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

// The engine reports 0.9 once the scene is loaded and only waiting to be switched in.
constexpr float kLoadedProgress = 0.9f;

}  // namespace

// Parameters are taken by value so that the coroutine frame owns them across suspensions, after
// the caller's arguments are gone.
engine::Routine TrackSceneLoad(std::function<std::shared_ptr<engine::AsyncOperation>()> startLoad,
                               engine::Handle<engine::GameObject> panel,
                               engine::Handle<engine::Slider> slider, std::function<bool()> showWhile) {
  const std::shared_ptr<engine::AsyncOperation> operation = startLoad();
  if (!showWhile && panel) panel->SetActive(true);
  while (operation && !operation->isDone()) {
    // Asked afresh each frame; a false answer only skips the update, so a panel already shown
    // stays up and the slider keeps its last value.
    if (!showWhile || showWhile()) {
      if (showWhile && panel) panel->SetActive(true);
      // Progress 0.45 gives 0.5 and 0.9 gives 1; a reported 1.0 would give about 1.11, hence the
      // clamp.
      if (slider) slider->set_value(std::clamp(operation->progress() / kLoadedProgress, 0.0f, 1.0f));
    }
    co_await engine::NextFrame{};
  }
  // A load that cannot finish leaves the player where they were, not on the loading screen.
  if (operation && operation->failed()) {
    engine::Log::Error("LoadAsynchronously: the scene load failed: " + operation->error());
    if (panel) panel->SetActive(false);
  }
}

engine::Routine LoadAsynchronously(engine::Engine& engine, std::string sceneName,
                                   engine::Handle<engine::GameObject> panel,
                                   engine::Handle<engine::Slider> slider, std::function<bool()> showWhile) {
  // The callback runs inside the routine, possibly after this function has returned, so it holds
  // its own copy of the name and a pointer to the scenes, not references to these parameters.
  return TrackSceneLoad([scenes = &engine.scenes(), sceneName] { return scenes->LoadSceneAsync(sceneName); },
                        std::move(panel), std::move(slider), std::move(showWhile));
}

engine::Routine LoadAsynchronously(engine::Engine& engine, engine::Handle<engine::GameObject> panel,
                                   engine::Handle<engine::Slider> slider) {
  // With no `showWhile` passed, the panel appears before the first wait.
  return TrackSceneLoad(
      [scenes = &engine.scenes()] { return scenes->LoadSceneAsync(scenes->GetActiveScene().name); },
      std::move(panel), std::move(slider));
}
