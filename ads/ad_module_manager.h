// The chest module's manager: decides whether the chest panel may show (the host's ad switch, once per
// installation, a cool-down), picks the portrait or the landscape panel, shows and hides it at once or after
// a delay, and hands the panel the reward to pay. One registered manager per scene that carries one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class ADButton;
namespace engine {
class TypeRegistry;
}
// Registers the chest module's types (AdModuleManager, ChestPanel, ChestAnimator) with their host messages.
void RegisterAdModuleTypes(engine::TypeRegistry& registry);

namespace Lumo::AdModule {

class ChestPanel;

// The engine's numbering of screen orientations.
enum class Orientation : int32_t {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

class AdModuleManager : public engine::Component {
 public:
  static constexpr char kShownKey[] = "HasBeenShowChestPanel";

  // The registered manager; absent once its object is destroyed (with its scene, say).
  static engine::Handle<AdModuleManager> instance;
  // The registered manager or, when none is registered, a detached one with the initial values and no
  // panels, on which show, hide and reward operations do nothing. A detached manager never registers.
  static AdModuleManager& Instance();

  // The host's ad switch: read from the host activity at start, or set by the host's SetEnableAD.
  bool EnableAD = false;
  // The panel of the last orientation choice; show, hide and reward operations act on it.
  engine::Handle<ChestPanel> currentChestPanel;
  // Inside the editor: stands in for the facade's AdTag and the device orientation.
  bool debugAdTag = false;
  Orientation debugScreenOrientation = Orientation::Unknown;

  // debugScreenOrientation inside the editor, else the device's orientation.
  Orientation ScreenOrientation() const;
  // True for "true" in any letter case; anything else (spaces around it included) is false.
  void SetEnableAD(const std::string& value);
  // Tests the show guard now and, if it passes, shows the panel at once or `delayTime` seconds of game time
  // later; a request that passed shows even if another showing started the cool-down meanwhile.
  void ShowChestPanel();
  void ShowChestPanel(float delayTime);
  // Hides the current panel after `para` seconds of game time; a text that is not a number is logged and the
  // panel is hidden at once.
  void HideChestPanel(const std::string& para);
  // The reward of the panel of the current orientation, replacing what it held.
  void AddChestPanelReward(std::function<void()> action, const std::string& rewardText);
  // A reward that unlocks the first button of the list whose own object is active.
  void AddChestPanelReward(std::vector<engine::Handle<ADButton>> ADButtons, const std::string& rewardText);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  friend void ::RegisterAdModuleTypes(engine::TypeRegistry& registry);

  bool ShowGuardPasses() const;
  // Whether operations may act: not detached and not a duplicate that took itself out.
  bool Acts() const { return !detached_ && !retired_; }
  void ReadEnableADFromHost();
  void Show();
  void SelectChestPanelByScreenOrientation();
  engine::Routine ShowChestPanelDelay(float delayTime);
  engine::Routine HideChestPanelDelay(float delayTime);
  void HideCurrentPanel();

  bool showChestOnGameStart = false;        // the panel is requested 3 s after the manager starts
  bool showChestOnlyOnce = false;           // at most once per installation (kShownKey)
  bool showChestHaveCD = false;             // each showing starts a cool-down
  float showChestCD = 300;                  // seconds
  bool activeByEnableAD = false;            // shown only while EnableAD is true
  engine::Handle<ChestPanel> chestPanel_H;  // every orientation but portrait
  engine::Handle<ChestPanel> chestPanel_V;  // portrait
  float chestCDTimer = 0;                   // remaining cool-down, game time; not stored

  bool detached_ = false;
  bool retired_ = false;  // a later manager: it took itself out at creation
};

}  // namespace Lumo::AdModule
