// Type registrations of mission/: every field the scenes set or the scenario driver prints, and the
// operations buttons, invokes and scenarios call by name.
#include "mission/mission_types.h"

#include "mission/area_out_of_bound.h"
#include "mission/camera_billboard.h"
#include "mission/document_pick_up.h"
#include "mission/edge_climb_trigger_activate.h"
#include "mission/game_manager.h"
#include "mission/game_over.h"
#include "mission/moon_control.h"
#include "mission/objective_manager.h"
#include "mission/player_positions.h"
#include "mission/revert_original_materials.h"
#include "mission/select_path.h"
#include "mission/sprite_changer.h"
#include "mission/tutorial_manager.h"
#include "mission/waypointarrow.h"
#include "platform/engine/type_registry.h"
#include "platform/kit/shooter_arsenal.h"
#include "platform/kit/shooter_player.h"
#include "platform/minimap/minimap_pin.h"
#include "platform/physics/box_collider.h"

namespace {

// Declared ahead because RegisterGameManager hands its builder over before the definition further
// down. The builder travels by value, so the split relies on a copied TypeBuilder still adding to
// the same GameManager entry.
void AddHudHandlers(engine::TypeBuilder<GameManager> game);

// The strings are the runtime contract and the member pointers are the compile-time half: renaming
// a C++ member breaks the build here, while changing a string compiles and fails only where the
// name is looked up. The HUD code, for example, calls Invoke and CancelInvoke with "TimeScale", so
// that operation has to keep exactly this name for pausing and resuming to work.
void RegisterGameManager(engine::TypeRegistry& registry) {
  using G = GameManager;
  // Kept in a variable, unlike the other registrations, because the chain is continued by
  // AddHudHandlers after this statement ends.
  auto game = registry.Register<G>("GameManager");
  // Names repeat the members' exact spelling, isMulitplyReward and j included, so a scene or
  // scenario must use the same spelling. The coroutine methods such as VibratingText and
  // FloatingText are not listed: by name they are reached through ShowShotStatus and
  // BodyShotStatus, which start them on the controller.
  game.Field("isGameWin", &G::isGameWin)
      .Field("isGameOver", &G::isGameOver)
      .Field("isRunOneTime", &G::isRunOneTime)
      .Field("j", &G::j)
      .Field("_audio", &G::_audio)
      .Field("healthSlider", &G::healthSlider)
      .Field("mouseSensitivitySlider", &G::mouseSensitivitySlider)
      .Field("loadingSlider", &G::loadingSlider)
      .Field("totalRewardText", &G::totalRewardText)
      .Field("enemyKilledText", &G::enemyKilledText)
      .Field("grenadeCounterText", &G::grenadeCounterText)
      .Field("gamePlayPanel", &G::gamePlayPanel)
      .Field("gamePause", &G::gamePause)
      .Field("pausePanel", &G::pausePanel)
      .Field("settingsPanel", &G::settingsPanel)
      .Field("gameOverPanel", &G::gameOverPanel)
      .Field("gameWinPanel", &G::gameWinPanel)
      .Field("loadingPanel", &G::loadingPanel)
      .Field("achievementUnlockedImageObject", &G::achievementUnlockedImageObject)
      .Field("tutorialPanel", &G::tutorialPanel)
      .Field("objectivePanel", &G::objectivePanel)
      .Field("shotStatusFloatingTextObject", &G::shotStatusFloatingTextObject)
      .Field("shotStatusVibratingTextObject", &G::shotStatusVibratingTextObject)
      .Field("hints", &G::hints)
      .Field("showHintText", &G::showHintText)
      .Field("mapMarker", &G::mapMarker)
      .Field("adDialogBox", &G::adDialogBox)
      .Field("tutorialImages", &G::tutorialImages)
      .Field("missions", &G::missions)
      .Field("shooterPlayer", &G::shooterPlayer)
      .Field("playerWeap", &G::playerWeap)
      .Field("currentReward", &G::currentReward)
      .Field("enemyKilled", &G::enemyKilled)
      .Field("isRefillVideo", &G::isRefillVideo)
      .Field("isMulitplyReward", &G::isMulitplyReward)
      .Field("isGameEnded", &G::isGameEnded)
      .Field("isHintButtonPressed", &G::isHintButtonPressed)
      .Field("isVideoCancel", &G::isVideoCancel)
      .Field("qualitySlider", &G::qualitySlider)
      .Field("musicSlider", &G::musicSlider)
      .Field("soundSlider", &G::soundSlider)
      .Field("grenadeVideoPanel", &G::grenadeVideoPanel)
      .Operation("GameOver", &G::GameOver)
      .Operation("GameWin", &G::GameWin)
      .Operation("TimeScale", &G::TimeScale)
      .Operation("CalculateReward", &G::CalculateReward)
      .Operation("CalculateEnemyKilled", &G::CalculateEnemyKilled)
      .Operation("CalculateEnemyKilledGameOver", &G::CalculateEnemyKilledGameOver)
      .Operation("RefillHealth", &G::RefillHealth)
      .Operation("MultiplyReward", &G::MultiplyReward)
      .Operation("ShowShotStatus", &G::ShowShotStatus)
      .Operation("BodyShotStatus", &G::BodyShotStatus);
  // Adds the control handlers to the same type, so that one GameManager registration carries both
  // the state with its timed operations and the HUD entry points.
  AddHudHandlers(game);
}

// The operations the HUD's controls call.
void AddHudHandlers(engine::TypeBuilder<GameManager> game) {
  using G = GameManager;
  // EnablePanel is overloaded, so the cast is needed to pick the version taking a path; a bare
  // &G::EnablePanel would be ambiguous. A control therefore passes the panel's path as text, and a
  // path that matches no object makes the call throw a FieldError. The quality, music, sound and
  // sensitivity handlers take the slider's float, while the other handlers here take no argument.
  game.Operation("EnablePanel", static_cast<void (G::*)(const std::string&)>(&G::EnablePanel))
      .Operation("OnPauseButton", &G::OnPauseButton)
      .Operation("OnPausePanel", &G::OnPausePanel)
      .Operation("OnSettingsPanel", &G::OnSettingsPanel)
      .Operation("OnObjectiveButton", &G::OnObjectiveButton)
      .Operation("OnResumeButton", &G::OnResumeButton)
      .Operation("OnRestartButton", &G::OnRestartButton)
      .Operation("OnHomeButton", &G::OnHomeButton)
      .Operation("OnHintsEnableButton", &G::OnHintsEnableButton)
      .Operation("OnCloseButton", &G::OnCloseButton)
      .Operation("OnRefillHealthButton", &G::OnRefillHealthButton)
      .Operation("WatchHealthVideo", &G::WatchHealthVideo)
      .Operation("WatchGrenadeVideo", &G::WatchGrenadeVideo)
      .Operation("OnCancelGrenadeVideo", &G::OnCancelGrenadeVideo)
      .Operation("OnMultiplayRewardButton", &G::OnMultiplayRewardButton)
      .Operation("OnSkipButton", &G::OnSkipButton)
      .Operation("OnSetQuality", &G::OnSetQuality)
      .Operation("OnMusicButton", &G::OnMusicButton)
      .Operation("OnSoundButton", &G::OnSoundButton)
      .Operation("OnMouseSensitivitySlider", &G::OnMouseSensitivitySlider)
      .Operation("NextTutorial", &G::NextTutorial);
}

void RegisterObjectives(engine::TypeRegistry& registry) {
  // UpdateObjectiveText also runs from Start; calling it again by name shows the line for the
  // index saved at that moment but does not hide a line shown earlier. The static Instance is left
  // out, since it is claimed in Awake and is not set per object.
  registry.Register<ObjectiveManager>("ObjectiveManager")
      .Field("isPickedUp", &ObjectiveManager::isPickedUp)
      .Field("levelObjectives", &ObjectiveManager::levelObjectives)
      .Operation("UpdateObjectiveText", &ObjectiveManager::UpdateObjectiveText);
  // myTransform is a Property with a getter rather than a Field, so it is offered as text to read,
  // while the three fields are bound directly to their members.
  registry.Register<DocumentPickUp>("DocumentPickUp")
      .Field("playerObj", &DocumentPickUp::playerObj)
      .Field("removeOnUse", &DocumentPickUp::removeOnUse)
      .Field("player", &DocumentPickUp::player)
      .Property("myTransform",
                [](const DocumentPickUp& d) {
                  // The null test comes first because the path is reached through the transform.
                  // Both branches have to yield a string, so the fallback is built as one and an
                  // unset transform prints as the word null.
                  return d.myTransform != nullptr ? d.myTransform->gameObject().path() : std::string("null");
                })
      .Operation("PickUpItem", &DocumentPickUp::PickUpItem)
      .Operation("FreePooledObjects", &DocumentPickUp::FreePooledObjects);
  // Registered by name alone, with no fields or operations to reach from a scene or by name.
  registry.Register<TutorialManager>("TutorialManager");
  // This is the component type; the "GameOver" operation registered on GameManager is a separate
  // thing that shares the name.
  registry.Register<GameOver>("GameOver");
}

void RegisterLevelScripts(engine::TypeRegistry& registry) {
  registry.Register<AreaOutOfBound>("AreaOutOfBound").Field("warningImage", &AreaOutOfBound::warningImage);
  registry.Register<SelectPath>("SelectPath");
  // A scene value for playerPos or player is replaced when Start looks both objects up. Setting
  // isPlayerPositionUpdated to true beforehand drops the second placement in Update but not the
  // first one in Start.
  registry.Register<playerPositions>("playerPositions")
      .Field("isPlayerPositionUpdated", &playerPositions::isPlayerPositionUpdated)
      .Field("playerPos", &playerPositions::playerPos)
      .Field("player", &playerPositions::player);
  registry.Register<waypointarrow>("waypointarrow").Field("target", &waypointarrow::target);
  registry.Register<CameraBillboard>("CameraBillboard")
      .Field("OffsetToCamera", &CameraBillboard::OffsetToCamera)
      .Field("localStartPosition", &CameraBillboard::localStartPosition);
  // A scene that sets neither field gets the defaults of 1000 and 15. Both are read in Start, so
  // they must be set before it runs.
  registry.Register<MoonControl>("MoonControl")
      .Field("distance", &MoonControl::distance)
      .Field("scale", &MoonControl::scale);
  // Exposes the size of the list instead of the handles, so three collected renderers print as
  // "3". The number stays the same if one of them is destroyed later, because handles are not
  // removed from the list.
  registry.Register<RevertOriginalMaterials>("RevertOriginalMaterials")
      .Property("All_Objects",
                [](const RevertOriginalMaterials& r) { return std::to_string(r.All_Objects.size()); });
  registry.Register<SpriteChanger>("SpriteChanger")
      .Field("weaponImages", &SpriteChanger::weaponImages)
      .Field("myImage", &SpriteChanger::myImage)
      .Field("playerArsenal", &SpriteChanger::playerArsenal)
      .Field("weaponIndex", &SpriteChanger::weaponIndex);
  registry.Register<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate")
      .Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
}

}  // namespace

// The one function here visible outside, as the helpers have internal linkage. A new script of
// this folder has to be added to one of the three, since nothing registers itself.
void RegisterMissionTypes(engine::TypeRegistry& registry) {
  RegisterGameManager(registry);
  RegisterObjectives(registry);
  RegisterLevelScripts(registry);
}
