// Ad facade: creation and registration, the store platform read from the host, the log switch, and the ad
// requests with their store-platform rules. The reward protocol is in ad_empty_reward.cpp.
#include "ads/ad_empty.h"

#include "ads/advertising_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"

// A handle rather than a plain pointer, so code that reads it tests it first and finds it empty
// when no facade is registered.
engine::Handle<AdEmpty> AdEmpty::Instance;
// Static, so the value belongs to no single facade. VIVO is the starting value and stays in force
// when ReadStorePlatform finds no match.
AdEmpty::platformName AdEmpty::platform = AdEmpty::platformName::VIVO;

void AdEmpty::Awake() {
  engine::Log::Info("awake()...");
  // Before the duplicate test: a duplicate with the setting wipes too.
  if (deletePreferences) engine().prefs().DeleteAll();
  // The second test lets the registered facade itself pass. Only a different component, created
  // while the first is still alive, counts as a duplicate.
  if (Instance && Instance.get() != this) {
    engine::Log::Info("销毁自身");
    // The whole object goes, not just this component. The return then keeps the duplicate from
    // taking over Instance or reading the platform again.
    engine().Destroy(gameObject());
    return;
  }
  engine::Log::Info("赋值自身instance");
  Instance = this;
  // The dialogs are looked up beneath this object, so it has to survive scene loads along with the
  // registration.
  engine().DontDestroyOnLoad(gameObject());
  ReadStorePlatform();
}

void AdEmpty::ReadStorePlatform() {
  // Exact texts only; anything else (lower case, empty, no host) leaves the platform as it was.
  const std::optional<std::string> name = AdvertisingSystem::ReadPlatformName();
  if (!name) return;
  if (*name == "MI") {
    platform = platformName::MI;
  } else if (*name == "VIVO") {
    platform = platformName::VIVO;
  } else if (*name == "OPPO") {
    platform = platformName::OPPO;
  }
}

void AdEmpty::Start() {
  // From here on every diagnostic line of the ad layer stays out of the output.
  engine::Log::SetEnabled(false);
  Init();
}

void AdEmpty::Init() {
  engine().scenes().AddSceneLoadedListener([](const engine::SceneInfo&) {});
}

void AdEmpty::ADShowKaiPing() { AdvertisingSystem::ADShowKaiPing(); }
void AdEmpty::ADShowBanner() { AdvertisingSystem::ADShowBanner(); }

void AdEmpty::ADShowNative(bool apply) {
  AdvertisingSystem::ADShowNative();
  if (!apply && platform != platformName::MI) engine::Log::Info("非小米平台，原生已禁用");
}

void AdEmpty::ADShowNative_IntervalTime() { AdvertisingSystem::ADShowNative_IntervalTime(); }
void AdEmpty::ADShowNative_IntervalNumber() { AdvertisingSystem::ADShowNative_IntervalNumber(); }

// Exactly one ad is requested per call: with OPPO the early return skips the interstitial, while
// MI and VIVO fall through to it.
void AdEmpty::ADShowChaPing() {
  if (platform == platformName::OPPO) {
    AdvertisingSystem::ADShowNative();
    engine::Log::Info("OPPO平台插屏自动转化为原生");
    return;
  }
  AdvertisingSystem::ADShowChaPing();
}

void AdEmpty::ADShowQuit() { AdvertisingSystem::ADShowQuit(); }
void AdEmpty::ADShowMoreExciting() { AdvertisingSystem::ADShowMoreExciting(); }
void AdEmpty::ADShowMobileType() { AdvertisingSystem::ADShowMobileType(); }
void AdEmpty::YinSiZhengCe() { AdvertisingSystem::YinSiZhengCe(); }

void AdEmpty::CloseAD() {
  engine::Log::Info("关闭广告");
  AdvertisingSystem::CloseAD();
}

void AdEmpty::OpenAD() {
  engine::Log::Info("打开广告");
  AdvertisingSystem::OpenAD();
}

void AdEmpty::SignoutOnlyAccount() { AdvertisingSystem::CallHost("SignOutOnlyAccount"); }

void AdEmpty::Btn_DisableShowBanner() {
  engine::Log::Info("DisableShowBanner");
  AdvertisingSystem::CallHost("DisableShowBanner");
}

void AdEmpty::Btn_EnableShowBanner() {
  engine::Log::Info("EnableShowBanner");
  AdvertisingSystem::CallHost("EnableShowBanner");
}

void AdEmpty::Btn_CloseNativeAd() {
  engine::Log::Info("CloseNativeAd");
  // The host's name for this operation differs from the method's and from the logged text; the
  // string passed here is the one the host receives.
  AdvertisingSystem::CallHost("DestroyNativeAd");
}

// Switches ADShowReward from answering itself to asking the host. Before this call a "Reward"
// request pays at once; after it the same request goes over the bridge and waits up to
// rewardTimeoutSeconds.
void AdEmpty::SetAdTagToTrue() { AdTag = true; }
void AdEmpty::SetAdTagToTrueMessage(const std::string& /*ignored*/) { SetAdTagToTrue(); }

void AdEmpty::Loading(engine::GameObject& LoadingPanle) { StartCoroutine(ShowLoadingPanel(&LoadingPanle)); }

// The handle is taken by value, so the routine keeps its own copy across the wait instead of
// referring to the caller's argument.
engine::Routine AdEmpty::ShowLoadingPanel(engine::Handle<engine::GameObject> panel) {
  if (panel) panel->SetActive(true);
  // Real time, so the panel still closes while a reward request holds the time scale at 0.
  co_await engine::RealSeconds{4};
  // Tested again because the panel may have been destroyed during the wait, for example with its
  // scene.
  if (panel) panel->SetActive(false);
}

void AdEmpty::ADShowKaiPing_Static() { AdvertisingSystem::ADShowKaiPing(); }
void AdEmpty::ADShowBanner_Static() { AdvertisingSystem::ADShowBanner(); }
void AdEmpty::ADShowNative_Static() { AdvertisingSystem::ADShowNative(); }
void AdEmpty::ADShowNative_IntervalTime_Static() { AdvertisingSystem::ADShowNative_IntervalTime(); }
void AdEmpty::ADShowNative_IntervalNumber_Static() { AdvertisingSystem::ADShowNative_IntervalNumber(); }
// Unlike the member ADShowChaPing, this asks for an interstitial on OPPO too.
void AdEmpty::ADShowChaPing_Static() { AdvertisingSystem::ADShowChaPing(); }
void AdEmpty::ADShowQuit_Static() { AdvertisingSystem::ADShowQuit(); }
void AdEmpty::ADShowMoreExciting_Static() { AdvertisingSystem::ADShowMoreExciting(); }
void AdEmpty::ADShowMobileType_Static() { AdvertisingSystem::ADShowMobileType(); }
void AdEmpty::YinSiZhengCe_Static() { AdvertisingSystem::YinSiZhengCe(); }
