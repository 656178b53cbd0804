/*
 * Builds a running game in a fixed order and hands out the hooks that let a scenario drive it.
 * Create finds the assets, makes the engine, registers the component types and services, adds
 * physics, and then checks the build list and the first scene before it connects a host. A failure
 * on the way returns null, and the half-built game is destroyed with it. No scene is open when
 * Create returns; OpenStartupScene, called directly or through the hooks, does that.
 */
#include "app/game.h"

#include "app/asset_location.h"
#include "app/game_types.h"
#include "app/host_route.h"
#include "app/jvm_host.h"
#include "mission/mission_kit_hooks.h"
#include "platform/adsdk/desktop_sdk.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/view_settings.h"
#include "platform/physics/physics_system.h"

namespace app {

// Defined here because the header only declares the member types, and unique_ptr needs them
// complete to delete them.
Game::~Game() = default;

std::unique_ptr<Game> Game::Create(const Options& options, std::string& error,
                                   std::unique_ptr<backend::Backend> backend) {
  // The constructor is private, which make_unique cannot reach.
  std::unique_ptr<Game> game(new Game());
  game->options_ = options;
  engine::EngineOptions engineOptions;
  const auto assets = LocateAssets(RunningSearch(options.assetsDir), error);
  if (!assets) return nullptr;
  engineOptions.assetsDir = *assets;
  engineOptions.dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  engineOptions.editor = options.editor;
  engineOptions.backend = std::move(backend);
  game->engine_ = std::make_unique<engine::Engine>(std::move(engineOptions));
  RegisterGameTypes(game->engine_->registry());
  game->kitHooks_ = std::make_unique<MissionKitHooks>();
  // The engine gets a bare pointer; the game keeps ownership, here and for the SDK below.
  game->engine_->SetService<kit::KitHooks>(game->kitHooks_.get());
  game->adSdk_ = std::make_unique<adsdk::DesktopSdk>();
  game->engine_->SetService<adsdk::MediationSdk>(game->adSdk_.get());
  engine::ViewSettings::Load(game->engine_->prefs()).Apply(*game->engine_);
  game->physics_ = std::make_unique<physics::PhysicsSystem>(*game->engine_);
  auto& scenes = game->engine_->scenes();
  if (!scenes.ReadBuildList()) {
    error = "the build list " + (*assets / "scenes" / "build.json").string() + " is broken";
    return nullptr;
  }
  std::string file, readError;
  // The text is read only to prove that it can be, so a broken build fails here with a reason and
  // not at the first frame.
  if (!scenes.SceneText(scenes.buildList().front(), file, readError)) {
    error = "the start-up scene cannot be read: " + readError;
    return nullptr;
  }
  // A recording runs on the fixed clock too, so that its replay meets every load at the same frame.
  scenes.SetDeterministic(options.headless || options.script.has_value() || options.demo ||
                          options.record.has_value());
  if (options.host == "jvm") {
    game->host_ = JvmHost::Start(*game->engine_, options, error);
    if (!game->host_) return nullptr;
  } else {
    game->route_ = std::make_unique<HostRoute>(*game->engine_);
  }
  return game;
}

void Game::OpenStartupScene() { engine_->scenes().LoadScene(0); }

ScenarioHooks Game::hooks() {
  ScenarioHooks hooks;
  // The hooks capture this game, so they must not be used after it is destroyed.
  hooks.openStartupScene = [this](engine::Engine&) { OpenStartupScene(); };
  if (host_) {
    // Without a JVM host both host hooks stay unset.
    hooks.takeHostCalls = [this] { return std::optional(host_->TakeCalls()); };
    hooks.sendHostMessage = [this](const std::string& object, const std::string& method,
                                   const std::string& text) { host_->Send(object, method, text); };
  }
  AddGameHooks(hooks);
  return hooks;
}

}  // namespace app
