// The sound manager over the null backend, which records every voice: the mission loop starts once, on the
// first "GamePlay", one-shots play over it, a later duplicate removes itself, and volume 0 silences all.
#include "core/sound_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "core/core_types.h"
#include "core/save_manager.h"
#include "platform/backend/null_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

// One object of the scene's list, placed into both Boot and GamePlay so that the mission scene
// brings a duplicate. _sound names the object itself, whose AudioSource then plays the loop and
// the one-shots.
constexpr char kSoundManager[] = R"(
  {"name": "SoundManager", "components": [{"type": "AudioSource", "clip": "sounds/mission_loop.wav"},
    {"type": "SoundManager", "_sound": "SoundManager", "buttonClick": "sounds/click.wav",
     "FireShot": "sounds/shot.wav"}]})";

// Boot holds the first sound manager and the save manager. Tests move between scenes with
// LoadAndRun and judge by what the backend recorded: soundEvents for the history, voices() for
// what sounds now.
class SoundManagerTest : public testing::Test {
 protected:
  SoundManagerTest() {
    engine::Log::SetEchoToStderr(false);
    RegisterCoreTypes(engine_.registry());
    auto& scenes = engine_.scenes();
    scenes.AddSceneText("Boot",
                        std::string(R"({"objects": [)") + kSoundManager +
                            R"(, {"name": "SaveManager", "components": [{"type": "SaveManager"}]}]})");
    scenes.AddSceneText("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    // A mission scene that brings a manager of its own, as a scene loaded again might.
    scenes.AddSceneText("GamePlay",
                        std::string(R"({"objects": [{"name": "Mission"}, )") + kSoundManager + "]}");
    EXPECT_TRUE(scenes.LoadNow("Boot"));
    EXPECT_TRUE(scenes.lastProblems().empty()) << "the fixture scenes build cleanly";
    engine_.Frame(kDt);
  }
  ~SoundManagerTest() override { engine::Log::SetEchoToStderr(true); }

  // The first frame opens the scene; the others give the managers time to react and a duplicate
  // time to disappear.
  void LoadAndRun(const std::string& scene, int frames = 3) {
    engine_.scenes().LoadScene(scene);
    for (int i = 0; i < frames; ++i) engine_.Frame(kDt);
    ASSERT_EQ(engine_.scenes().GetActiveScene().name, scene);
  }
  backend::NullBackend& Backend() { return static_cast<backend::NullBackend&>(engine_.backend()); }
  // Counts over the whole record since the engine was made, so a loop that was restarted shows as
  // 2 even if just one voice sounds. Clips go by their bare name: sounds/click.wav is "click".
  int PlaysOf(const std::string& clip) {
    int plays = 0;
    for (const auto& e : Backend().soundEvents)
      plays += e.kind == backend::SoundEvent::Kind::Play && e.clip == clip;
    return plays;
  }
  // Gives the first voice with this clip, or null if there is none. The pointer leads into the
  // backend's own voices, so read it before running more frames.
  const backend::NullBackend::Voice* Sounding(const std::string& clip) {
    for (const auto& [id, voice] : Backend().voices()) {
      if (voice.clip == clip) return &voice;
    }
    return nullptr;
  }

  static constexpr double kDt = 1.0 / 60;
  engine::Engine engine_;
};

// playSound stays true while the manager waits for GamePlay and turns false once the loop has
// started, which is why the second mission does not start it again.
TEST_F(SoundManagerTest, LoopStartsOnceOnTheFirstMissionAndKeepsPlaying) {
  SoundManager* manager = SoundManager::Instance.get();
  ASSERT_NE(manager, nullptr) << "the start-up scene registers the manager";
  LoadAndRun("MainMenu");
  EXPECT_EQ(PlaysOf("mission_loop"), 0) << "no loop before the mission scene";
  EXPECT_TRUE(manager->playSound) << "still waiting for the mission";

  LoadAndRun("GamePlay");
  EXPECT_EQ(SoundManager::Instance.get(), manager) << "the first manager stays registered";
  EXPECT_FALSE(manager->playSound) << "the loop has started";
  const auto* loop = Sounding("mission_loop");
  ASSERT_NE(loop, nullptr) << "the loop sounds";
  EXPECT_TRUE(loop->loop) << "and loops";

  LoadAndRun("MainMenu");
  LoadAndRun("GamePlay");
  // The duplicate's source has the same clip, so a loop begun by it would be counted here too.
  EXPECT_EQ(PlaysOf("mission_loop"), 1) << "menu and a second mission start nothing new, duplicate included";
  EXPECT_NE(Sounding("mission_loop"), nullptr) << "the loop plays on across scenes";
}

// The opposite of the save manager's rule: here the older instance stays and the newcomer goes,
// taking its whole object with it. Boot's manager outlives the scene change, so exactly one root
// with the component is left.
TEST_F(SoundManagerTest, LaterDuplicateDestroysItsOwnObject) {
  SoundManager* first = SoundManager::Instance.get();
  LoadAndRun("GamePlay");
  int managers = 0;
  for (engine::GameObject* root : engine_.RootObjects())
    managers += root->GetComponent<SoundManager>() != nullptr;
  EXPECT_EQ(managers, 1) << "the mission scene's own manager is gone";
  EXPECT_EQ(SoundManager::Instance.get(), first) << "the first instance remains";
}

TEST_F(SoundManagerTest, OneShotsPlayOverTheLoopWithoutCuttingIt) {
  LoadAndRun("GamePlay");
  SoundManager::Instance->PlayButtonSound();
  SoundManager::Instance->PlayFireSound();
  SoundManager::Instance->PlayButtonSound();
  engine_.Frame(kDt);
  EXPECT_NE(Sounding("mission_loop"), nullptr) << "the loop is not cut";
  EXPECT_EQ(PlaysOf("click"), 2) << "both clicks played";
  EXPECT_NE(Sounding("shot"), nullptr) << "the shot sounds at the same time";
  // The scan covers everything recorded since Boot, so it also shows that entering the mission
  // stopped no voice.
  for (const auto& e : Backend().soundEvents) {
    EXPECT_NE(e.kind, backend::SoundEvent::Kind::Stop) << "nothing was stopped (" << e.clip << ")";
  }
}

// Volume 0 silences sounds but does not suppress them: all three voices exist and have volume 0.
// The level is set before the mission opens, and the frames in LoadAndRun carry it to the source.
// No frame runs after the one-shots, so they must start silent.
TEST_F(SoundManagerTest, StoredSoundLevelZeroSilencesLoopClicksAndShots) {
  SaveManager::Instance->state.soundLevel = 0;
  LoadAndRun("GamePlay");
  SoundManager::Instance->PlayButtonSound();
  SoundManager::Instance->PlayFireSound();
  for (const char* clip : {"mission_loop", "click", "shot"}) {
    const auto* voice = Sounding(clip);
    ASSERT_NE(voice, nullptr) << clip;
    EXPECT_EQ(voice->volume, 0) << clip << " is silent";
  }
}

}  // namespace
