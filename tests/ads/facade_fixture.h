// Shared by the facade's tests with and without a JVM: an engine with the facade types, the facade's object
// as the start-up scene builds it (dialogs, loading panels) from JSON text, and a journal of end
// notifications.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_empty.h"
#include "ads/facade_types.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/text.h"

namespace adstest {

using Lines = std::vector<std::string>;

inline constexpr double kFrame = 1.0 / 60;
inline constexpr char kEndLine[] = "激励视频播放结束回调";

// The facade's object; `fields` go into its AdEmpty component (e.g. "\"AdTag\": true").
inline std::string FacadeObject(const std::string& fields = "") {
  return R"({"name": "AdEmpty", "components": [{"type": "AdEmpty", "Loading1": "AdEmpty/CustomCanvas/Loading1",
             "Loading2": "AdEmpty/CustomCanvas/Loading2")" +
         (fields.empty() ? "" : ", " + fields) + R"(}],
   "children": [{"name": "CustomCanvas", "components": [{"type": "Canvas"}], "children": [
     {"name": "Panel", "children": [
       {"name": "RewardDialog", "active": false, "children": [
         {"name": "Text_Dialog", "components": [{"type": "Text"}]},
         {"name": "Button_Yes", "components": [{"type": "Button"}]},
         {"name": "Button_No", "components": [{"type": "Button"}]}]},
       {"name": "LoopDialog", "active": false, "children": [
         {"name": "Button_Yes", "components": [{"type": "Button"}]},
         {"name": "Button_No", "components": [{"type": "Button"}]}]}]},
     {"name": "Loading1", "active": false},
     {"name": "Loading2", "active": false}]}]})";
}

inline std::string SceneOf(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

inline constexpr char kRewardDialog[] = "AdEmpty/CustomCanvas/Panel/RewardDialog";
inline constexpr char kLoopDialog[] = "AdEmpty/CustomCanvas/Panel/LoopDialog";

class FacadeTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetEnabled(true);
    StartEngine();
  }
  void TearDown() override { engine_.reset(); }

  // A fresh engine (the old one and its facade go first); `editor` is the engine's editor switch.
  virtual void StartEngine(bool editor = false) {
    engine_.reset();
    engine::EngineOptions options;
    options.editor = editor;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    RegisterFacadeTypes(engine_->registry());
  }

  engine::Engine& engine() { return *engine_; }

  // Adds a scene (the first one added is build index 0) and loads it at once.
  void Load(const std::string& name, const std::string& json) {
    engine().scenes().AddSceneText(name, json);
    ASSERT_TRUE(engine().scenes().LoadNow(name)) << name;
  }

  // The start-up scene with the facade, past its first frame (started, log switched off); the log is cleared.
  AdEmpty& StartFacade(const std::string& fields = "") {
    Load("Startup", SceneOf(FacadeObject(fields)));
    engine().Frame(kFrame);
    engine::Log::Clear();
    EXPECT_TRUE(AdEmpty::Instance) << "the facade registered itself";
    return *AdEmpty::Instance;
  }

  engine::GameObject* At(const std::string& path) { return engine().FindPath(path, true); }
  bool Active(const std::string& path) {
    engine::GameObject* object = At(path);
    return object != nullptr && object->activeInHierarchy();
  }
  // What a tap does; false when the button is hidden or missing.
  bool Tap(const std::string& path) {
    engine::GameObject* object = At(path);
    auto* button = object == nullptr ? nullptr : object->GetComponent<engine::Button>();
    return button != nullptr && button->Click();
  }
  std::string DialogLabel() {
    engine::GameObject* label = At(std::string(kRewardDialog) + "/Text_Dialog");
    return label == nullptr ? "<none>" : label->GetComponent<engine::Text>()->text;
  }
  float TimeScale() { return engine().time().timeScale(); }

  std::unique_ptr<engine::Engine> engine_;
};

// Records what the reward actions and the end notification did, in order.
struct Journal {
  Lines entries;
  std::function<void()> Note(std::string what) {
    return [this, what = std::move(what)] { entries.push_back(what); };
  }
  Lines Take() { return std::exchange(entries, {}); }
};

}  // namespace adstest
