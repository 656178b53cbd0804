// Shared pieces of the mission tests: an engine over the real assets with every game type registered, the
// physics system and the game's kit hooks installed, and a small mission scene (save and video services, the
// HUD panels the controller switches, five mission roots, the player) whose missions tests fill in.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ads/video_ads_manager.h"
#include "app/game_types.h"
#include "core/save_manager.h"
#include "mission/game_manager.h"
#include "mission/mission_kit_hooks.h"
#include "mission/objective_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/text.h"
#include "platform/kit/body_part_damage.h"
#include "platform/kit/damage_info.h"
#include "platform/kit/npc_damage.h"
#include "platform/kit/shooter_arsenal.h"
#include "platform/kit/shooter_player.h"
#include "platform/minimap/minimap_pin.h"
#include "platform/physics/physics_system.h"

namespace missiontest {

// Each entry starts with a newline and two spaces, so a failure message shows the list below its
// own first line; an empty list gives an empty string.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += "\n  " + line;
  return out;
}

// A soldier of mission content that does not look for the player, so tests decide every hit.
inline std::string Soldier(const std::string& name, float x, float z, const std::string& more = "") {
  // `more` lands inside the overrides array right after the NpcBrain entry, so it must be empty or
  // begin with a comma, as in `, {"type": "NpcDamage", ...}`. The name is pasted in unescaped, and
  // it becomes the last step of the path by which tests find the soldier.
  return R"({"prefab": "prefabs/npc_soldier.json", "name": ")" + name + R"(", "position": [)" +
         std::to_string(x) + ", 0, " + std::to_string(z) +
         R"(], "overrides": [{"type": "NpcBrain", "sightRange": 0})" + more + "]}";
}
inline std::string Document(float x, float z) {
  // No name is given here, so the object keeps the one from its prefab; tests look it up as
  // "Document" below its mission root.
  return R"({"prefab": "mission/document.json", "position": [)" + std::to_string(x) + ", 0, " +
         std::to_string(z) + "]}";
}

// Content of each of the five mission roots; by default one soldier and the document in missions 0 to 3.
struct MissionContent {
  // Each string is pasted between the brackets of its root's children array: comma-separated
  // objects without a leading or trailing comma. An empty string makes a mission without children.
  std::array<std::string, 5> roots;
  static MissionContent Default() {
    MissionContent c;
    // Stops at 4 on purpose: the fifth root stays empty. Mission 2, for example, gets "Soldier2"
    // at (0, 0, 10) and a document at (2, 0, 2).
    for (int i = 0; i < 4; ++i) {
      c.roots[static_cast<size_t>(i)] = Soldier("Soldier" + std::to_string(i), 0, 10) + "," + Document(2, 2);
    }
    return c;
  }
};

// `children` is the inner text of a JSON array, so siblings must already be joined with commas.
// With no children the key is left out altogether.
inline std::string Panel(const std::string& name, bool active, const std::string& children = "") {
  return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
         R"(, "components": [{"type": "RectTransform"}])" +
         (children.empty() ? "" : ", \"children\": [" + children + "]") + "}";
}
// A bare text object without an active flag of its own; the controller's text fields point at such
// labels by path.
inline std::string Label(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform"}, {"type": "Text"}]})";
}
// A settings slider that hands its value to the controller's `handler`.
inline std::string Setting(const std::string& name, const std::string& handler, float min, float max,
                           float value) {
  // The callback is bound by text: the object named "GameManager", then component and method as
  // "GameManager." plus `handler`. A renamed handler or object must be changed here too, since the
  // C++ compiler does not check these strings.
  return R"({"name": ")" + name + R"(", "components": [{"type": "Slider", "minValue": )" +
         std::to_string(min) + R"(, "maxValue": )" + std::to_string(max) + R"(, "value": )" +
         std::to_string(value) + R"(, "onValueChanged": [{"target": "GameManager", "call": "GameManager.)" +
         handler + R"("}]}]})";
}

// The mission scene around `content`; `extra` joins the root objects.
inline std::string MissionScene(const MissionContent& content, const std::string& extra = "") {
  // The scene is put together from strings in three parts: mission roots, objective lines and HUD,
  // which are then set into the outer document. Object names and nesting are a contract, because
  // the controller's fields and the tests' lookups spell out the same paths.
  std::string missions;
  for (size_t i = 0; i < content.roots.size(); ++i) {
    // Every root starts inactive, so a mission becomes visible only when something activates it
    // after loading. The index puts a comma before each root but the first, and the names Mission0
    // to Mission4 match the controller's "missions" list in order.
    missions += std::string(i ? "," : "") + R"({"name": "Mission)" + std::to_string(i) +
                R"(", "active": false, "children": [)" + content.roots[i] + "]}";
  }
  std::string objectives;
  // Five hidden lines, named by index; ObjectiveManager's levelObjectives lists the same five in
  // the same order, so position in that list is the mission index.
  for (int i = 0; i < 5; ++i)
    objectives += std::string(i ? "," : "") + Panel("Objective" + std::to_string(i), false);
  // The panels directly below the canvas start inactive, the minimap excepted, so a test that sees
  // one shown knows it was switched on after loading. Page0 is active in itself but stays hidden
  // until its TutorialPanel is shown.
  const std::string hud =
      Panel("GamePlayPanel", false,
            R"({"name": "HealthSlider", "components": [{"type": "RectTransform"},
                 {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 100}]},)" +
                Label("GrenadeCounter")) +
      "," + Panel("GamePause", false) + "," + Panel("PausePanel", false) + "," +
      Panel("SettingsPanel", false,
            Setting("Quality", "OnSetQuality", 0, 2.99f, 0) + "," +
                Setting("Music", "OnMusicButton", 0, 1, 1) + "," +
                Setting("Sound", "OnSoundButton", 0, 1, 1) + "," +
                Setting("Sensitivity", "OnMouseSensitivitySlider", 0.5f, 5, 2)) +
      "," + Panel("ObjectivePanel", false, objectives) + "," +
      R"({"name": "GameOverPanel", "active": false, "components": [{"type": "RectTransform"}, {"type": "GameOver"}]},)" +
      Panel("GameWinPanel", false, Label("TotalReward") + "," + Label("EnemyKilled")) + "," +
      Panel("LoadingPanel", false) + "," +
      Panel("TutorialPanel", false,
            Panel("Page0", true) + "," + Panel("Page1", false) + "," + Panel("Page2", false)) +
      "," + Panel("AdDialogBox", false) + "," + Panel("GrenadeVideoPanel", false) + "," +
      Panel("FloatingText", false) + "," + Panel("VibratingText", false) + "," + Panel("Hints", false) + "," +
      Panel("ShowHintText", false) + "," + Panel("Banner", false) + "," +
      R"({"name": "Minimap", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Minimap"}]})";
  // The floor box is 1 high and centred at y -0.5, which puts its top at y 0, the height at which
  // the player and the default soldiers and documents are placed. Player and arsenal have
  // readInput off, so tests drive them by direct calls. `extra` goes last and gets its separating
  // comma here, so it must not bring one.
  return R"({"objects": [
  {"name": "SaveManager", "components": [{"type": "SaveManager"}]},
  {"name": "VideoAdsManager", "components": [{"type": "VideoAdsManager"}]},
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
         hud + R"(]},
  {"name": "GameManager", "components": [{"type": "AudioSource"}, {"type": "GameManager",
    "healthSlider": "Canvas/GamePlayPanel/HealthSlider", "grenadeCounterText": "Canvas/GamePlayPanel/GrenadeCounter",
    "totalRewardText": "Canvas/GameWinPanel/TotalReward", "enemyKilledText": "Canvas/GameWinPanel/EnemyKilled",
    "gamePlayPanel": "Canvas/GamePlayPanel", "gamePause": "Canvas/GamePause", "pausePanel": "Canvas/PausePanel",
    "settingsPanel": "Canvas/SettingsPanel", "gameOverPanel": "Canvas/GameOverPanel",
    "gameWinPanel": "Canvas/GameWinPanel", "loadingPanel": "Canvas/LoadingPanel",
    "achievementUnlockedImageObject": "Canvas/Banner", "tutorialPanel": "Canvas/TutorialPanel",
    "objectivePanel": "Canvas/ObjectivePanel", "shotStatusFloatingTextObject": "Canvas/FloatingText",
    "shotStatusVibratingTextObject": "Canvas/VibratingText", "hints": "Canvas/Hints",
    "showHintText": "Canvas/ShowHintText", "adDialogBox": "Canvas/AdDialogBox",
    "grenadeVideoPanel": "Canvas/GrenadeVideoPanel", "qualitySlider": "Canvas/SettingsPanel/Quality",
    "musicSlider": "Canvas/SettingsPanel/Music", "soundSlider": "Canvas/SettingsPanel/Sound",
    "mouseSensitivitySlider": "Canvas/SettingsPanel/Sensitivity",
    "tutorialImages": ["Canvas/TutorialPanel/Page0", "Canvas/TutorialPanel/Page1", "Canvas/TutorialPanel/Page2"],
    "missions": ["Missions/Mission0", "Missions/Mission1", "Missions/Mission2", "Missions/Mission3",
                 "Missions/Mission4"],
    "shooterPlayer": "FPS Player", "playerWeap": "FPS Player/Main Camera/Weapons"}]},
  {"name": "ObjectiveManager", "components": [{"type": "ObjectiveManager", "levelObjectives": [
    "Canvas/ObjectivePanel/Objective0", "Canvas/ObjectivePanel/Objective1", "Canvas/ObjectivePanel/Objective2",
    "Canvas/ObjectivePanel/Objective3", "Canvas/ObjectivePanel/Objective4"]}]},
  {"name": "Missions", "children": [)" +
         missions + R"(]},
  {"prefab": "prefabs/fps_player.json", "position": [0, 0, 0],
   "overrides": [{"type": "ShooterPlayer", "readInput": false},
                 {"object": "Main Camera/Weapons", "type": "ShooterArsenal", "readInput": false}]})" +
         (extra.empty() ? "" : ",") + extra + "]}";
}

// The test framework builds a new fixture for each test, so engine, hooks and physics start
// afresh. The usual order is Load or LoadMission, then at least one frame so that components can
// start, then direct calls on components and checks.
class MissionTest : public ::testing::Test {
 protected:
  // The members already exist when this body runs. Game types must be registered before a scene is
  // loaded, because scene text names components by type. Clearing the log comes last, so messages
  // from the setup do not turn up in a test's own log checks.
  MissionTest() {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetEnabled(true);
    app::RegisterGameTypes(engine.registry());
    engine.SetService<kit::KitHooks>(&hooks);
    engine::Log::Clear();
  }
  // This body runs before the members are destroyed, so physics and engine are torn down with no
  // kit hooks registered and with time running at normal speed.
  ~MissionTest() override {
    engine.time().set_timeScale(1);
    engine.SetService<kit::KitHooks>(nullptr);
  }

  // Loads the scene at once with the save's mission index set before the first frame; every problem the
  // loader reports fails the test.
  void Load(const std::string& json, int level = 0, int weaponOwned = 0) {
    // Loading again under the same scene name is allowed within one test; the objective test does
    // so for several mission indexes in a row.
    engine.scenes().AddSceneText("GamePlay", json);
    // A failed ASSERT leaves just this function, not the test that called it, so the test body
    // runs on after a failed load.
    ASSERT_TRUE(engine.scenes().LoadNow("GamePlay")) << Joined(engine::Log::TakeTexts());
    ASSERT_TRUE(engine.scenes().lastProblems().empty()) << Joined(engine.scenes().lastProblems());
    // Scenes written by hand need a SaveManager too, and its instance must be set by loading
    // alone, as no frame has run yet.
    ASSERT_NE(Save(), nullptr);
    // The index is stored without a range check, which lets tests try values such as 7 or -1.
    Save()->state.currentLevel = level;
    // A bit mask: bit n stands for arsenal slot n + 2, so 5 (bits 0 and 2) means slots 2 and 4.
    Save()->state.weaponOwned = weaponOwned;
  }
  void LoadMission(int level = 0, const MissionContent& content = MissionContent::Default(),
                   const std::string& extra = "") {
    // Leaves weaponOwned at 0; a test that needs saved weapons calls Load with MissionScene
    // itself.
    Load(MissionScene(content, extra), level);
  }

  void Frames(int n) {
    // Each step is a sixtieth of a second. Seconds rounds to the nearest whole frame: 0.25 gives
    // 15.5 before the cut and so 15 frames.
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  // Frames until `seconds` of real time have passed (at 60 frames a second).
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  // Finds inactive objects as well, which tests need for hidden panels and objective lines; the
  // result is null when nothing lies at the path.
  engine::GameObject* At(std::string_view path) const { return engine.FindPath(path, true); }
  template <typename T>
  T* ComponentAt(std::string_view path) const {
    // A missing object yields null instead of a crash, so callers that dereference the result must
    // be sure the path exists.
    engine::GameObject* object = At(path);
    return object == nullptr ? nullptr : object->GetComponent<T>();
  }
  // False for a missing object as well as for a hidden one; where the difference matters, check At
  // too. A hidden parent also makes the answer false, whatever the object's own flag says.
  bool Shown(std::string_view path) const {
    engine::GameObject* object = At(path);
    return object != nullptr && object->activeInHierarchy();
  }
  // Has no null check: the path must lead to an object that carries a Text.
  std::string TextAt(std::string_view path) const { return ComponentAt<engine::Text>(path)->text; }

  // Null in a scene without a controller, which one of the kit hook tests relies on.
  GameManager* Game() const { return GameManager::Instance.get(); }
  SaveManager* Save() const { return SaveManager::Instance.get(); }
  ObjectiveManager* Objectives() const { return ObjectiveManager::Instance.get(); }
  // "FPS Player" is the name the prefab brings, since the scene gives none; Arsenal and Hit depend
  // on the same name.
  kit::ShooterPlayer* Player() const { return ComponentAt<kit::ShooterPlayer>("FPS Player"); }
  kit::ShooterArsenal* Arsenal() const {
    return ComponentAt<kit::ShooterArsenal>("FPS Player/Main Camera/Weapons");
  }
  float TimeScale() const { return engine.time().timeScale(); }

  // Lethal or given damage through one of the NPC's zones, as the player (from `from`) or as another NPC.
  void Hit(const std::string& npc, const std::string& zone, float amount, bool byPlayer = true,
           engine::Vec3 from = {0, 0, 0}, bool explosion = false) {
    // With `byPlayer` false the attacker is the struck NPC's own object, which is enough to make
    // the hit not the player's. The direction is always +z, whatever `from` says; that points from
    // the player's start towards the default soldiers at z 10.
    kit::DamageInfo hit;
    hit.amount = amount;
    hit.attacker = byPlayer ? At("FPS Player") : At(npc);
    hit.attackerPosition = from;
    hit.isExplosion = explosion;
    hit.direction = {0, 0, 1};
    // The damage enters at the body zone, not at NpcDamage, so the kit's own path from zone to NPC
    // is exercised. A wrong zone name fails here with the full path, but the calling test
    // continues.
    auto* part = ComponentAt<kit::BodyPartDamage>(npc + "/Model/" + zone);
    ASSERT_NE(part, nullptr) << npc << "/Model/" << zone;
    part->ApplyDamage(hit);
  }

  MissionKitHooks hooks;  // before the engine: outlives every component that may call it
  engine::Engine engine;
  // Declared after the engine because it is built from it; members are destroyed in reverse order,
  // so physics goes while the engine still exists.
  std::unique_ptr<physics::PhysicsSystem> physics = std::make_unique<physics::PhysicsSystem>(engine);
};

}  // namespace missiontest
