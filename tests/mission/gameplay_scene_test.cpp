// The real GamePlay scene: every mission's content as the layout promises, and play through the engine's
// input alone: the player walks up to a soldier of mission 0 and shoots it dead; missions 0 to 3 are fought,
// walked and won by taking the document with the use key; mission 4 is won by walking into its end zone; and
// soldiers kill a player who stands still.
#include <cmath>

#include <glm/geometric.hpp>

#include "mission/document_pick_up.h"
#include "mission/select_path.h"
#include "platform/kit/kit_commands.h"
#include "platform/kit/npc_brain.h"
#include "platform/minimap/minimap_pin.h"
#include "platform/physics/raycast_hit.h"
#include "tests/mission/layout_grid.h"
#include "tests/mission/mission_fixture.h"

namespace missiontest {
namespace {

class GamePlaySceneTest : public MissionTest {
 protected:
  // The real scene, with the run-long services the start-up scene would have made.
  void Open(int level, int weaponOwned = 0) {
    for (const char* service : {"SaveManager", "VideoAdsManager"}) {
      engine::GameObject& object = engine.CreateGameObject(service);
      object.AddComponent(*engine.registry().Find(service));
    }
    Save()->state.currentLevel = level;
    Save()->state.weaponOwned = weaponOwned;
    ASSERT_TRUE(engine.scenes().ReadBuildList());
    ASSERT_TRUE(engine.scenes().LoadNow("GamePlay")) << Joined(engine::Log::TakeTexts());
    ASSERT_TRUE(engine.scenes().lastProblems().empty()) << Joined(engine.scenes().lastProblems());
    Frames(1);
  }
  void CloseTutorial() {
    for (size_t i = 0; i <= Game()->tutorialImages.size(); ++i) Game()->NextTutorial();
    ASSERT_EQ(TimeScale(), 1);
  }
  // Fights every soldier of the mission with the pistol, walks to the document and takes it.
  void PlayToWin(int level);
  std::vector<kit::NpcDamage*> Soldiers() const { return engine.FindObjectsOfType<kit::NpcDamage>(); }

  engine::Vec3 Eye() const { return Player()->transform().position() + engine::Vec3(0, 1.6f, 0); }

  // One frame of the player's input: turn (and tilt) toward `target` with the mouse, walk forward while
  // farther than `keep` on the ground, and pull the trigger when `fire` (a fresh press every other frame).
  void Steer(engine::Vec3 target, float keep, bool fire, bool use = false) {
    auto& input = engine.input();
    const engine::Vec3 to = target - Eye();
    const float ground = glm::length(glm::vec2(to.x, to.z));
    const float wantedYaw = glm::degrees(std::atan2(to.x, to.z));
    const float wantedPitch = glm::degrees(std::atan2(-to.y, ground));
    input.InjectAxis("Mouse X", std::remainder(wantedYaw - Player()->yaw(), 360.0f) / Player()->sensitivity);
    input.InjectAxis("Mouse Y", -(wantedPitch - Player()->pitch()) / Player()->sensitivity);
    input.InjectAxis("Vertical", ground > keep ? 1.0f : 0.0f);
    if (fire && engine.time().frameCount() % 2 == 0) {
      input.InjectKeyDown(engine::KeyCode::Mouse0);
    } else {
      input.InjectKeyUp(engine::KeyCode::Mouse0);
    }
    if (use) input.InjectKeyDown(engine::KeyCode::E);
    Frames(1);
  }

  // Whether the player's eye sees the soldier's head.
  bool Sees(kit::NpcDamage& npc, engine::Vec3 head) const {
    const engine::Vec3 to = head - Eye();
    auto hit = physics->Raycast(Eye(), glm::normalize(to), glm::length(to) + 0.5f,
                                {.ignoreRoot = &Player()->gameObject()});
    return hit && hit->gameObject->GetComponentInParent<kit::NpcDamage>() == &npc;
  }

  // Cell centres on foot from the player's cell to the one holding `goal`, by the mission's layout grid.
  std::vector<engine::Vec3> PathTo(int level, engine::Vec3 goal) const {
    const LayoutGrid grid = LayoutGrid::Of(ReadLayout(), static_cast<size_t>(level));
    std::vector<engine::Vec3> path;
    for (Cell c : grid.Path(grid.CellOf(Player()->transform().position()), grid.CellOf(goal)))
      path.push_back(grid.Centre(c));
    return path;
  }
};

TEST_F(GamePlaySceneTest, ThePlayerWalksUpToASoldierOfMissionZeroAndShootsItDead) {
  Open(0, 1);  // the pistol owned
  CloseTutorial();
  Game()->isVideoCancel = true;  // no refill offer freezing the fight
  auto* soldier = ComponentAt<kit::NpcDamage>("Missions/Mission0/Soldier1");
  ASSERT_NE(soldier, nullptr);
  ASSERT_EQ(Arsenal()->currentWeapon, 2) << "the pistol in hand";
  engine::Handle<kit::NpcDamage> target = soldier;
  const engine::Vec3 start = Player()->transform().position();
  int frames = 0;
  for (; frames < 60 * 30 && target && !target->isDead() && !Player()->isDead(); ++frames) {
    const engine::Vec3 head = target->transform().position() + engine::Vec3(0, 1.62f, 0);
    const float distance = glm::distance(head, Player()->transform().position() + engine::Vec3(0, 1.6f, 0));
    Steer(head, 4, distance < 6);
  }
  EXPECT_GT(glm::distance(Player()->transform().position(), start), 2) << "the player walked up to it";
  ASSERT_TRUE(target && target->isDead()) << "after " << frames << " frames the soldier still stands";
  EXPECT_TRUE(target->lastHit().attacker == At("FPS Player")) << "killed by the player's shot";
  Frames(1);
  EXPECT_EQ(Game()->enemyKilled, 1);
  EXPECT_EQ(Game()->currentReward, 100);
}

TEST_F(GamePlaySceneTest, FallenSoldiersLeaveTheMinimap) {
  Open(0);
  CloseTutorial();
  Game()->isVideoCancel = true;
  std::vector<engine::Handle<minimap::MinimapPin>> pins;
  for (const char* soldier : {"Soldier1", "Soldier2", "Soldier3"}) {
    pins.emplace_back(ComponentAt<minimap::MinimapPin>(std::string("Missions/Mission0/") + soldier));
    ASSERT_TRUE(pins.back()) << soldier;
  }
  Frames(1);
  for (const auto& pin : pins) ASSERT_TRUE(pin->markerImage) << "a living soldier is on the map";
  std::string error;
  ASSERT_EQ(kit::KillNpcs(engine, true, error), 3) << error;
  Frames(2);
  for (const auto& pin : pins) {
    if (!pin) continue;  // replaced by its dead body
    EXPECT_FALSE(pin->isActiveAndEnabled()) << pin->gameObject().name();
    EXPECT_FALSE(pin->markerImage && pin->markerImage->gameObject().activeSelf())
        << pin->gameObject().name() << ": its dot is gone";
  }
}

TEST_F(GamePlaySceneTest, MissionFourIsWonByWalkingIntoTheEndZoneAndPaysOnce) {
  Open(4);
  CloseTutorial();
  Game()->isVideoCancel = true;
  std::string error;
  ASSERT_EQ(kit::KillNpcs(engine, true, error), 2) << error;
  Frames(1);
  ASSERT_EQ(Game()->currentReward, 200);
  auto walk = [&](float forward, int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.input().InjectAxis("Vertical", forward);
      Frames(1);
    }
  };
  int frames = 0;
  for (; frames < 60 * 10 && Save()->state.gold == 0; ++frames) walk(1, 1);
  EXPECT_EQ(Save()->state.gold, 200) << "reached the end zone after " << frames << " frames";
  EXPECT_FALSE(Save()->isLevelUnlocked(5));
  EXPECT_TRUE(Game()->IsInvoking("GameWin"));
  walk(-1, 40);
  walk(1, 40);  // out of the zone and in again, before the freeze
  EXPECT_EQ(Save()->state.gold, 200) << "paid once";
}

TEST_F(GamePlaySceneTest, EveryDocumentMissionIsWonByPlaying) {
  for (int level = 0; level < 4; ++level) {
    SCOPED_TRACE("mission " + std::to_string(level));
    PlayToWin(level);
  }
}

void GamePlaySceneTest::PlayToWin(int level) {
  Open(level, 1);  // the pistol owned
  CloseTutorial();
  const int goldBefore = Save()->state.gold;
  Game()->isVideoCancel = true;
  // The fight: the nearest soldier in sight is shot at; with none in sight the player walks toward the
  // nearest.
  int frames = 0;
  for (; frames < 60 * 120 && !Player()->isDead(); ++frames) {
    kit::NpcDamage* target = nullptr;
    bool seen = false;
    float best = 1e9f;
    for (kit::NpcDamage* npc : Soldiers()) {
      if (npc->isDead()) continue;
      const engine::Vec3 head = npc->transform().position() + engine::Vec3(0, 1.62f, 0);
      const bool visible = Sees(*npc, head);
      const float distance = glm::distance(head, Eye());
      if ((visible && !seen) || (visible == seen && distance < best)) {
        target = npc;
        seen = visible;
        best = distance;
      }
    }
    if (target == nullptr) break;
    const engine::Vec3 head = target->transform().position() + engine::Vec3(0, 1.62f, 0);
    if (seen) {
      Steer(head, 1e9f, best < 25);
    } else {
      const auto path = PathTo(level, target->transform().position());
      Steer(path.empty() ? head : path.front() + engine::Vec3(0, 1.6f, 0), 0.3f, false);
    }
  }
  ASSERT_FALSE(Player()->isDead()) << "the soldiers won after " << frames << " frames";
  for (kit::NpcDamage* npc : Soldiers()) ASSERT_TRUE(npc->isDead()) << npc->gameObject().name();
  EXPECT_EQ(Game()->enemyKilled, static_cast<int>(Soldiers().size()));
  EXPECT_FALSE(Game()->isGameWin) << "the document is still there";

  // To the document on foot, then the use key looking at it.
  const engine::Vec3 document =
      At("Missions/Mission" + std::to_string(level) + "/Document")->transform().position();
  for (int steps = 0; steps < 60 * 60 && glm::distance(Player()->transform().position(), document) > 1.8f;
       ++steps) {
    const auto path = PathTo(level, document);
    Steer((path.size() > 1 ? path.front() : document) + engine::Vec3(0, 1.6f, 0), 0.3f, false);
  }
  ASSERT_LT(glm::distance(Player()->transform().position(), document), 1.8f) << "walked to the document";
  for (int look = 0; look < 30 && !Objectives()->isPickedUp; ++look)
    Steer(document + engine::Vec3(0, 0.05f, 0), 0, false, look > 10);
  ASSERT_TRUE(Objectives()->isPickedUp) << "the use key took the document";
  Frames(1);
  EXPECT_TRUE(Game()->isGameWin);
  EXPECT_EQ(Save()->state.gold - goldBefore, 100 * static_cast<int>(Soldiers().size()));
  EXPECT_TRUE(Save()->isLevelUnlocked(level + 1));
  Seconds(1.1);
  EXPECT_TRUE(Shown("Canvas/GameWinPanel"));
  EXPECT_EQ(TimeScale(), 0);
}

TEST_F(GamePlaySceneTest, SoldiersKillAPlayerWhoStandsStill) {
  Open(0);
  CloseTutorial();
  Game()->isVideoCancel = true;  // declined the refill
  int frames = 0;
  for (; frames < 60 * 90 && !Game()->isGameOver; ++frames) Frames(1);
  ASSERT_TRUE(Game()->isGameOver) << "still alive after 90 s with " << Player()->hitPoints << " hit points";
  EXPECT_LT(Player()->hitPoints, 1);
  Seconds(1.1);
  EXPECT_TRUE(Shown("Canvas/GameOverPanel"));
  EXPECT_EQ(TimeScale(), 0);
  EXPECT_FALSE(Game()->isGameWin);
}

TEST_F(GamePlaySceneTest, EveryMissionHasWhatItsRulesNeed) {
  for (int level = 0; level < 5; ++level) {
    Open(level);
    const std::string root = "Missions/Mission" + std::to_string(level);
    EXPECT_TRUE(Shown(root)) << root;
    EXPECT_TRUE(Shown("Canvas/TutorialPanel")) << root;
    EXPECT_EQ(TimeScale(), 0) << root << ": the tutorial freezes the world";
    EXPECT_EQ(Soldiers().size() >= 3, level < 4) << root;
    EXPECT_GE(Soldiers().size(), 2u) << root;
    EXPECT_EQ(engine.Find("ImportantDocument") != nullptr, level < 4) << root;
    EXPECT_EQ(engine.FindObjectOfType<DocumentPickUp>() != nullptr, level < 4) << root;
    EXPECT_EQ(engine.FindObjectOfType<SelectPath>() != nullptr, level == 4) << root;
    EXPECT_EQ(Shown("WaypointArrow"), level == 4) << root;
    EXPECT_TRUE(At(root + "/Document") == nullptr || At(root + "/Document")->CompareTag("Usable")) << root;
    EXPECT_TRUE(Shown("Canvas/ObjectivePanel/Objective" + std::to_string(level)) ||
                !At("Canvas/ObjectivePanel")->activeSelf())
        << root;
    EXPECT_TRUE(At("Canvas/ObjectivePanel/Objective" + std::to_string(level))->activeSelf()) << root;
    const engine::GameObject* spawn = engine.FindWithTag("Position/Player");
    ASSERT_NE(spawn, nullptr) << root;
    EXPECT_LT(glm::distance(Player()->transform().position(), spawn->transform().position()), 0.05f) << root;
  }
}

}  // namespace
}  // namespace missiontest
