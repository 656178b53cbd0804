// Shared by the menu tests: an engine with the game's types, the run-long services as the start-up scene
// builds them (save, sound, the two ad-network flag holders, the facade without a host), a menu fixture
// scene loaded over them, and counters for what the Parts' handler tables name: clicks, shots, native-ad
// requests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_empty.h"
#include "ads/ad_module_manager.h"
#include "ads/ad_network_types.h"
#include "ads/facade_types.h"
#include "core/core_types.h"
#include "core/save_manager.h"
#include "menus/menu_types.h"
#include "platform/backend/null_backend.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/text.h"
#include "tests/ads/facade_fixture.h"

namespace menustest {

inline constexpr double kFrame = 1.0 / 60;

inline std::string SceneOf(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

inline std::string Services() {
  return R"({"name": "SaveManager", "components": [{"type": "SaveManager"}]},
    {"name": "SoundManager", "components": [
      {"type": "AudioSource", "clip": "sounds/mission_loop.wav"},
      {"type": "SoundManager", "_sound": "SoundManager", "buttonClick": "sounds/click.wav",
       "FireShot": "sounds/shot.wav"}]},
    {"name": "VideoAdsManager", "components": [{"type": "VideoAdsManager"}]},
    {"name": "GoogleMobileAdsManager", "components": [{"type": "GoogleMobileAdsManager"}]},
    )" + adstest::FacadeObject();
}

class MenuTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetEnabled(true);
    RegisterCoreTypes(engine_.registry());
    RegisterAdNetworkTypes(engine_.registry());
    RegisterFacadeTypes(engine_.registry());
    RegisterAdModuleTypes(engine_.registry());
    RegisterMenuTypes(engine_.registry());
    engine_.scenes().SetDeterministic(true);
    engine_.scenes().AddSceneText("Startup", SceneOf(Services()));
    engine_.scenes().AddSceneText("GamePlay", SceneOf(R"({"name": "Mission"})"));
    ASSERT_TRUE(engine_.scenes().LoadNow("Startup"));
    engine_.Frame(kFrame);
  }
  void TearDown() override { engine::Log::SetEchoToStderr(true); }

  // Loads the menu fixture (again) as a scene of its own and runs its first frame; the counters start from
  // there, the log lines too unless `keepStartLines`.
  void OpenMenu(const std::string& scene, bool keepStartLines = false) {
    engine_.scenes().AddSceneText("MainMenu", scene);
    ASSERT_TRUE(engine_.scenes().LoadNow("MainMenu"));
    EXPECT_EQ(engine_.scenes().lastProblems(), std::vector<std::string>{}) << "the fixture builds cleanly";
    Frames(1);
    std::vector<std::string> startLines = engine::Log::TakeTexts();
    ResetCounts();
    if (keepStartLines) lines_ = std::move(startLines);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Frame(kFrame);
  }
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

  SaveState& Record() { return SaveManager::Instance->state; }
  std::string Stored() { return engine_.prefs().GetString(SaveManager::kSaveKey); }

  engine::GameObject* At(const std::string& path) { return engine_.FindPath(path, true); }
  bool Active(const std::string& path) {
    engine::GameObject* object = At(path);
    EXPECT_NE(object, nullptr) << path;
    return object != nullptr && object->activeInHierarchy();
  }
  bool Tap(const std::string& path) {
    engine::GameObject* object = At(path);
    auto* button = object == nullptr ? nullptr : object->GetComponent<engine::Button>();
    return button != nullptr && button->Click();
  }
  bool Interactable(const std::string& path) {
    return At(path)->GetComponent<engine::Button>()->interactable;
  }
  std::string TextAt(const std::string& path) { return At(path)->GetComponent<engine::Text>()->text; }

  // A registered operation, as a button or the scenario driver calls it.
  void Call(const std::string& type, const std::string& operation, const std::string* argument = nullptr) {
    const engine::TypeInfo* info = engine_.registry().Find(type);
    ASSERT_NE(info, nullptr) << type;
    const engine::OperationInfo* op = info->FindOperation(operation);
    ASSERT_NE(op, nullptr) << type << "." << operation;
    auto found = engine_.FindComponentsOfType(*info, true);
    ASSERT_EQ(found.size(), 1u) << type;
    op->call(*found.front(), argument);
  }
  void Call(const std::string& type, const std::string& operation, const std::string& argument) {
    Call(type, operation, &argument);
  }

  backend::NullBackend& Backend() { return static_cast<backend::NullBackend&>(engine_.backend()); }
  int Plays(const std::string& clip) {
    int plays = 0;
    for (size_t i = soundsSeen_; i < Backend().soundEvents.size(); ++i) {
      const auto& e = Backend().soundEvents[i];
      plays += e.kind == backend::SoundEvent::Kind::Play && e.clip == clip;
    }
    return plays;
  }
  int Clicks() { return Plays("click"); }
  int Shots() { return Plays("shot"); }
  // Native-ad requests since the last reset, from the bridge's lines.
  int NativeAds() {
    for (auto& line : engine::Log::TakeTexts()) lines_.push_back(line);
    int ads = 0;
    for (const auto& line : lines_) ads += line == "ADShowNative";
    return ads;
  }
  const std::vector<std::string>& Lines() {
    NativeAds();
    return lines_;
  }
  void ResetCounts() {
    soundsSeen_ = Backend().soundEvents.size();
    engine::Log::Clear();
    lines_.clear();
  }

  engine::Engine engine_;

 private:
  size_t soundsSeen_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace menustest
