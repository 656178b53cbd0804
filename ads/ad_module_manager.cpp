// Chest module manager: registration, the host's ad switch, the show guard with once-only and cool-down,
// the orientation choice, delayed show and hide, and the reward hand-over.
#include "ads/ad_module_manager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "ads/ad_button.h"
#include "ads/advertising_system.h"
#include "ads/chest_panel.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"

namespace Lumo::AdModule {
namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

// The whole text as a decimal number of seconds, blanks around it allowed; throws otherwise.
float SecondsIn(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  float value = 0;
  const char* begin = text.data() + first;
  const char* end = text.data() + last;
  if (begin != end && *begin == '+') ++begin;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  // "nan" and "inf" would leave the panel waiting for ever.
  if (first == last || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    throw std::invalid_argument("HideChestPanel: \"" + text + "\" is not a number");
  }
  return value;
}

}  // namespace

engine::Handle<AdModuleManager> AdModuleManager::instance;

AdModuleManager& AdModuleManager::Instance() {
  if (AdModuleManager* registered = instance.get()) return *registered;
  // Detached managers are all alike (initial values, no panels), so one stand-in, made anew in place at
  // each call, serves for "a new one each time" without leaving references dangling.
  static AdModuleManager detached;
  detached.EnableAD = false;
  detached.currentChestPanel = nullptr;
  detached.debugAdTag = false;
  detached.debugScreenOrientation = Orientation::Unknown;
  detached.chestCDTimer = 0;
  detached.detached_ = true;
  return detached;
}

void AdModuleManager::Awake() {
  if (!instance) {
    instance = this;
    return;
  }
  // A later manager takes itself out; its object stays.
  retired_ = true;
  set_enabled(false);
}

void AdModuleManager::Start() {
  if (!engine().application().isEditor()) ReadEnableADFromHost();
  engine::Log::Info(engine::Log::Format("EnableAD : {0}", BoolText(EnableAD)));
  if (showChestOnGameStart) Invoke("ShowChestPanel", 3);
}

void AdModuleManager::ReadEnableADFromHost() {
  try {
    EnableAD = AdvertisingSystem::ReadEnableAD();
    engine::Log::Info(engine::Log::Format("获取 EnableAD:{0}", BoolText(EnableAD)));
  } catch (const std::exception& e) {
    engine::Log::Exception(e.what());
  }
}

void AdModuleManager::FixedUpdate() {
  // May end a little below 0; only "above 0" matters.
  if (chestCDTimer > 0) chestCDTimer -= engine().time().fixedDeltaTime();
}

Orientation AdModuleManager::ScreenOrientation() const {
  if (detached_) return debugScreenOrientation;
  if (engine().application().isEditor()) return debugScreenOrientation;
  // The device's orientation is the shape of its screen: taller than wide is portrait.
  const int width = engine().backend().Width();
  const int height = engine().backend().Height();
  if (height > width) return Orientation::Portrait;
  if (width > height) return Orientation::LandscapeLeft;
  return Orientation::Unknown;
}

void AdModuleManager::SetEnableAD(const std::string& value) {
  std::string lower = value;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EnableAD = lower == "true";
}

bool AdModuleManager::ShowGuardPasses() const {
  if (activeByEnableAD && !EnableAD) return false;
  if (showChestOnlyOnce && engine().prefs().GetInt(kShownKey, 0) == 1) return false;
  if (showChestHaveCD && chestCDTimer > 0) return false;
  return true;
}

void AdModuleManager::ShowChestPanel() {
  if (!Acts() || !ShowGuardPasses()) return;
  Show();
}

void AdModuleManager::ShowChestPanel(float delayTime) {
  if (!Acts() || !ShowGuardPasses()) return;
  StartCoroutine(ShowChestPanelDelay(delayTime));
}

engine::Routine AdModuleManager::ShowChestPanelDelay(float delayTime) {
  co_await engine::Seconds{delayTime};
  // The guard was tested when the request was made.
  Show();
}

void AdModuleManager::Show() {
  SelectChestPanelByScreenOrientation();
  if (ChestPanel* panel = currentChestPanel.get()) panel->gameObject().SetActive(true);
  if (showChestOnlyOnce) engine().prefs().SetInt(kShownKey, 1);
  if (showChestHaveCD) chestCDTimer = showChestCD;
}

void AdModuleManager::SelectChestPanelByScreenOrientation() {
  currentChestPanel = ScreenOrientation() == Orientation::Portrait ? chestPanel_V : chestPanel_H;
}

void AdModuleManager::HideChestPanel(const std::string& para) {
  if (!Acts()) return;
  try {
    StartCoroutine(HideChestPanelDelay(SecondsIn(para)));
  } catch (const std::exception& e) {
    engine::Log::Exception(e.what());
    HideCurrentPanel();
  }
}

engine::Routine AdModuleManager::HideChestPanelDelay(float delayTime) {
  co_await engine::Seconds{delayTime};
  HideCurrentPanel();
}

void AdModuleManager::HideCurrentPanel() {
  if (ChestPanel* panel = currentChestPanel.get()) panel->gameObject().SetActive(false);
}

void AdModuleManager::AddChestPanelReward(std::function<void()> action, const std::string& rewardText) {
  if (!Acts()) return;
  SelectChestPanelByScreenOrientation();
  ChestPanel* panel = currentChestPanel.get();
  if (panel == nullptr) return;
  panel->rewardString = rewardText;
  panel->videoRewardAction = std::move(action);
}

void AdModuleManager::AddChestPanelReward(std::vector<engine::Handle<ADButton>> ADButtons,
                                          const std::string& rewardText) {
  auto unlockFirstVisible = [buttons = std::move(ADButtons)] {
    for (const auto& handle : buttons) {
      ADButton* button = handle.get();
      if (button == nullptr || !button->gameObject().activeSelf()) continue;
      button->engine().prefs().SetInt(button->key, 1);
      button->gameObject().SetActive(false);
      return;
    }
  };
  AddChestPanelReward(std::move(unlockFirstVisible), rewardText);
}

}  // namespace Lumo::AdModule
