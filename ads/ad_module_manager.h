// The chest module's manager, as far as the selection tabs need it today: the registered instance (or a
// detached one), taking the chest reward, and the request to show the chest panel. The chest panels, the
// host's ad switch, the once-only and cool-down rules arrive with the chest panel itself; until then the
// show guard refuses every request and the reward is only held.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
class TypeRegistry;
}

class AdModuleManager : public engine::Component {
 public:
  // The registered manager; absent once its object is destroyed with its scene.
  static engine::Handle<AdModuleManager> instance;
  // The registered manager, or, when none is registered, a detached one with no panels, on which every
  // show and reward operation does nothing. A detached manager never counts as registered.
  static AdModuleManager& Instance();

  // What the chest pays when it opens, and the text of its tip. Held here until the chest panels arrive;
  // a registration replaces the earlier one.
  std::function<void()> videoRewardAction;
  std::string rewardString;

  void AddChestPanelReward(std::function<void()> action, const std::string& rewardText);
  // Decides now whether the chest panel may show and, if so, shows it `delayTime` seconds of game time later.
  void ShowChestPanel(float delayTime);
  void ShowChestPanel();

  void Awake() override;

 private:
  // Refuses, silently, while there is no chest panel to show.
  bool ShowGuardPasses() const;
  bool detached_ = false;
};

void RegisterAdModuleTypes(engine::TypeRegistry& registry);
