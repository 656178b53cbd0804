// Chest module manager, minimal: registration, the detached stand-in, reward hand-over and the show guard.
#include "ads/ad_module_manager.h"

#include <utility>

#include "platform/engine/type_registry.h"

engine::Handle<AdModuleManager> AdModuleManager::instance;

AdModuleManager& AdModuleManager::Instance() {
  if (AdModuleManager* registered = instance.get()) return *registered;
  // Every detached manager is alike (no panels, so nothing to show or pay), so one stand-in, reset to its
  // initial values on each call, serves for "a new one each time".
  static AdModuleManager detached;
  detached.detached_ = true;
  detached.videoRewardAction = nullptr;
  detached.rewardString.clear();
  return detached;
}

void AdModuleManager::Awake() {
  // A later manager stays unregistered; the first one keeps the chest.
  if (!instance) instance = this;
}

void AdModuleManager::AddChestPanelReward(std::function<void()> action, const std::string& rewardText) {
  if (detached_) return;
  videoRewardAction = std::move(action);
  rewardString = rewardText;
}

bool AdModuleManager::ShowGuardPasses() const { return false; }

void AdModuleManager::ShowChestPanel(float delayTime) {
  if (detached_ || !ShowGuardPasses()) return;
  // Showing the chosen panel `delayTime` seconds later comes with the chest panel.
  (void)delayTime;
}

void AdModuleManager::ShowChestPanel() { ShowChestPanel(0.0f); }

void RegisterAdModuleTypes(engine::TypeRegistry& registry) {
  using OneFloat = void (AdModuleManager::*)(float);
  registry.Register<AdModuleManager>("AdModuleManager")
      .Field("rewardString", &AdModuleManager::rewardString)
      .Property("videoRewardAction",
                [](const AdModuleManager& m) { return std::string(m.videoRewardAction ? "set" : "none"); })
      .Operation("ShowChestPanel", static_cast<OneFloat>(&AdModuleManager::ShowChestPanel));
}
