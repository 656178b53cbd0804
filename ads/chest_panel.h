// The tap-to-open chest: each tap raises the bar's target, the bar trails it step by step, the reward video
// is asked for when the bar reaches a quarter, and at the top the chest opens, pays its reward and shows the
// reward tip. Without ads the taps alone open it. Runs per fixed simulation step.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class AdEmpty;
namespace engine {
class Button;
class GameObject;
class Image;
class TypeRegistry;
}  // namespace engine
void RegisterAdModuleTypes(engine::TypeRegistry& registry);

namespace Lumo::AdModule {

class ChestAnimator;

class ChestPanel : public engine::Component {
 public:
  static constexpr char kRewardAward[] = "宝箱激励";
  static constexpr float kTapStep = 0.025f;       // target gained per tap
  static constexpr float kVideoFill = 0.25f;      // the bar at which the reward video is asked for
  static constexpr float kOpenFill = 0.99f;       // the bar at which the chest opens
  static constexpr float kHoldSeconds = 0.3f;     // after the last tap the target holds this long
  static constexpr float kFallPerSecond = 0.01f;  // then falls this much per second

  engine::Handle<ChestAnimator> chestAnim;  // its playback speed follows the bar
  engine::Handle<engine::Button> openChestButton;
  engine::Handle<engine::Button> okButton;
  engine::Handle<engine::Image> progressBar;          // filled image, 0 to 1
  engine::Handle<engine::GameObject> TipRewardPanel;  // holds a child "RewardText" with a text label
  // The reward, run once when the chest opens; may be empty. Kept when the panel is shown again.
  std::function<void()> videoRewardAction;
  // The tip's text; an empty one leaves the label as it is.
  std::string rewardString;

  // One tap.
  void OpenChest();
  // The end of a reward video: the bar runs to the top.
  void SetFillAmountTarget();
  // OK: hides the tip, then the panel.
  void ClosePanel();

  void OnEnable() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  friend void ::RegisterAdModuleTypes(engine::TypeRegistry& registry);

  static float PlaybackSpeedFor(float fill);
  void FollowTarget(float dt);
  void LetTargetFall(float dt);
  void AskForVideo();
  void SubscribeToVideoEnd();
  void Unsubscribe();
  void Open();
  engine::Routine ShowTipPanel();

  float fillAmountTarget = 0;
  float hitTimer = 0;  // seconds since the last tap
  bool chestIsOpen = false;
  bool rewardVideoPlayed = false;
  bool adTag = false;  // the facade's AdTag (editor: the manager's debugAdTag) when the panel was shown

  // The facade and listener of the end-of-video subscription, so it is held exactly once.
  engine::Handle<AdEmpty> subscribedFacade_;
  std::optional<int> videoEndListener_;
};

}  // namespace Lumo::AdModule
