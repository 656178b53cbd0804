// The scene-load routine every screen controller runs from its own LoadAsynchronously: start an asynchronous
// load, show the loading panel, and each frame set the slider to progress / 0.9 (full once the scene is
// loaded) until the engine switches scenes, which takes the controller and the routine with the old scene.
// A load that fails (a scene outside the build, a damaged file) is logged and hides the panel again; the
// current scene goes on.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/routine.h"
#include "platform/engine/slider.h"

namespace engine {
class Engine;
}

// Loads `sceneName`. With `showWhile`, the panel is shown and the slider set only on frames where it holds;
// the load goes on regardless.
engine::Routine LoadAsynchronously(engine::Engine& engine, std::string sceneName,
                                   engine::Handle<engine::GameObject> panel,
                                   engine::Handle<engine::Slider> slider,
                                   std::function<bool()> showWhile = {});

// Reloads the scene that is active when the routine starts, by its name.
engine::Routine LoadAsynchronously(engine::Engine& engine, engine::Handle<engine::GameObject> panel,
                                   engine::Handle<engine::Slider> slider);

// The common steps over whatever load `startLoad` begins on the routine's first step; the forms above are
// this with the engine's asynchronous scene load.
engine::Routine TrackSceneLoad(std::function<std::shared_ptr<engine::AsyncOperation>()> startLoad,
                               engine::Handle<engine::GameObject> panel,
                               engine::Handle<engine::Slider> slider, std::function<bool()> showWhile = {});
