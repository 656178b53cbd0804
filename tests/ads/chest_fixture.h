// The chest module's tests against the desktop host: the start-up scene's facade and a menu scene that holds
// the real chest module prefab (manager, landscape and portrait panels), stepped one fixed step per frame.
#pragma once

#include <memory>
#include <string>

#include "ads/ad_module_manager.h"
#include "ads/chest_panel.h"
#include "ads/facade_types.h"
#include "platform/android/desktop_host.h"
#include "platform/engine/image.h"
#include "tests/ads/facade_host_fixture.h"

namespace adstest {

using Lumo::AdModule::AdModuleManager;
using Lumo::AdModule::ChestPanel;

// A hair over one fixed step, so every frame runs exactly one (float time never falls behind).
inline constexpr double kStep = 0.02 + 1e-6;
inline constexpr char kLandscape[] = "AdModuleManager/ChestPanel_H";
inline constexpr char kPortrait[] = "AdModuleManager/ChestPanel_V";
inline constexpr char kVideoCall[] = "ADShowReward 宝箱激励";

// The menu scene: the chest module prefab, with `managerFields` overriding its manager's settings.
inline std::string ChestModuleObject(const std::string& managerFields = "") {
  return R"({"prefab": "prefabs/ads/ad_module.json", "overrides": [{"object": "", "type": "AdModuleManager")" +
         (managerFields.empty() ? "" : ", " + managerFields) + "}]}";
}

struct ChestWorld {
  bool editor = false;
  bool android = false;
  std::string facadeFields{};   // e.g. "\"AdTag\": true"
  std::string managerFields{};  // e.g. "\"debugAdTag\": true"
};

class ChestTest : public FacadeHostTest {
 protected:
  // The engine as the world of the test says (editor, Android), with the chest module's types.
  void MakeEngine(bool editor) override {
    engine_.reset();
    engine::EngineOptions options;
    options.editor = editor || world_.editor;
    if (world_.android) options.platform = engine::RuntimePlatform::Android;
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    RegisterFacadeTypes(engine_->registry());
    RegisterAdModuleTypes(engine_->registry());
  }
  // A fresh engine as `world` says: the facade's scene, then the menu with the chest module, one frame on.
  AdModuleManager& Open(ChestWorld world) {
    world_ = world;
    StartEngine();
    StartFacade(world.facadeFields);
    Load("Menu", SceneOf(ChestModuleObject(world.managerFields)));
    engine().Frame(kStep);
    android::TakeHostCalls();
    engine::Log::Clear();
    EXPECT_TRUE(AdModuleManager::instance) << "the menu's manager registered itself";
    return *AdModuleManager::instance;
  }

  ChestPanel& Panel(const char* path = kLandscape) { return *At(path)->GetComponent<ChestPanel>(); }
  // A field as the scenario driver prints it.
  static std::string Field(const engine::Component& component, const std::string& name) {
    const engine::FieldInfo* field = component.type()->FindField(name);
    return field == nullptr ? "<no field " + name + ">" : field->print(&component);
  }
  static float Target(const ChestPanel& panel) { return std::stof(Field(panel, "fillAmountTarget")); }
  static float Fill(const ChestPanel& panel) { return panel.progressBar->fillAmount; }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine().Frame(kStep);
  }
  // The reward-video requests the host received since the last look.
  static int VideoRequests() {
    int count = 0;
    for (const auto& call : android::TakeHostCalls()) count += call == kVideoCall ? 1 : 0;
    return count;
  }

  ChestWorld world_;
};

}  // namespace adstest
