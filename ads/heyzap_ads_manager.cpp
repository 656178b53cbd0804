// Mediation SDK manager: start, fetch and show, and the display listeners that refetch after failures.
#include "ads/heyzap_ads_manager.h"

#include <array>
#include <string_view>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/persistent_instance.h"

namespace {

using adsdk::AdType;

// What a listener does with a state it recognises.
enum class Reaction { None, Refetch, ShowBannerAgain };

// One row of a listener's table. The names are string literals, so the view stays valid for the
// whole run.
struct StateRule {
  std::string_view state;
  Reaction reaction;
};

// Shared by the three full-screen ad types. Only the two failure rows lead to a call; a None row
// gives the same result as a state that is not listed. The extra pair of braces is for the array
// inside std::array.
constexpr std::array<StateRule, 8> kFullScreenStates{{{"show", Reaction::None},
                                                      {"hide", Reaction::None},
                                                      {"click", Reaction::None},
                                                      {"failed", Reaction::Refetch},
                                                      {"available", Reaction::None},
                                                      {"fetch_failed", Reaction::Refetch},
                                                      {"audio_starting", Reaction::None},
                                                      {"audio_finished", Reaction::None}}};
// An "error" leads to RequestBanner, because that is the method bannerListener hands to React.
constexpr std::array<StateRule, 3> kBannerStates{
    {{"loaded", Reaction::None}, {"error", Reaction::ShowBannerAgain}, {"click", Reaction::None}}};

// Exact, case-sensitive; a state in no list is ignored.
template <size_t N>
Reaction ReactionTo(const std::array<StateRule, N>& rules, const std::string& state) {
  // The first match wins, so if a state were listed twice the earlier row would decide.
  for (const auto& rule : rules) {
    if (rule.state == state) return rule.reaction;
  }
  return Reaction::None;
}

// The reaction is tested only against None: Refetch and ShowBannerAgain take the same path, and
// the member pointer alone decides which request is repeated. The manager is looked up at each
// report, because the listeners are static and can outlast it; with none registered the report is
// dropped.
void React(Reaction reaction, void (HeyzapAdsManager::*refetch)()) {
  HeyzapAdsManager* manager = HeyzapAdsManager::Instance.get();
  if (manager == nullptr || reaction == Reaction::None) return;
  // Immediate and unlimited: the SDK reports a failure at most once a frame, so this cannot spin.
  (manager->*refetch)();
}

}  // namespace

engine::Handle<HeyzapAdsManager> HeyzapAdsManager::Instance;

// The lambda captures nothing, so it holds no pointer to a manager. The tables it reads are
// constexpr and thus ready before any listener is constructed. The second string is not used.
const adsdk::DisplayListener HeyzapAdsManager::bannerListener = [](const std::string& state,
                                                                   const std::string&) {
  React(ReactionTo(kBannerStates, state), &HeyzapAdsManager::RequestBanner);
};
// For example, "fetch_failed" finds Refetch, React calls RequestInterstitial, and that fetches and
// sets this same listener again, so the next failure is handled too.
const adsdk::DisplayListener HeyzapAdsManager::interstitialListener = [](const std::string& state,
                                                                         const std::string&) {
  React(ReactionTo(kFullScreenStates, state), &HeyzapAdsManager::RequestInterstitial);
};
// Its two result states ("incentivized_result_complete", "..._incomplete") call for nothing either.
const adsdk::DisplayListener HeyzapAdsManager::incentivizedListener = [](const std::string& state,
                                                                         const std::string&) {
  React(ReactionTo(kFullScreenStates, state), &HeyzapAdsManager::RequestIncentivizedVideo);
};
const adsdk::DisplayListener HeyzapAdsManager::videoListener = [](const std::string& state,
                                                                  const std::string&) {
  React(ReactionTo(kFullScreenStates, state), &HeyzapAdsManager::RequestVideo);
};

void HeyzapAdsManager::Awake() { engine::RegisterPersistentInstance(Instance, *this); }

// The SDK is started before the first fetch. Only an interstitial is fetched here; the other types
// wait for their own request. A missing SDK is logged here alone, and the other methods then
// return silently.
void HeyzapAdsManager::Start() {
  adsdk::MediationSdk* sdk = Sdk();
  if (sdk == nullptr) {
    engine::Log::Error("HeyzapAdsManager: no mediation SDK in this build");
    return;
  }
  sdk->Start(publisherId, 0);
  RequestInterstitial();
}

void HeyzapAdsManager::Update() {
  // Only the registered manager pumps, so a second copy that is still alive does not deliver
  // events as well.
  if (Instance.get() != this) return;
  if (adsdk::MediationSdk* sdk = Sdk()) sdk->DeliverEvents();
}

// Looked up at each call and not kept in a field; the result can be null, so every caller tests
// it.
adsdk::MediationSdk* HeyzapAdsManager::Sdk() const { return engine().GetService<adsdk::MediationSdk>(); }

// The listener is set after the fetch is asked for; this order relies on reports arriving later,
// through DeliverEvents in Update. On a refetch this runs from inside the listener it sets again.
void HeyzapAdsManager::Fetch(AdType type, const adsdk::DisplayListener& listener) {
  adsdk::MediationSdk* sdk = Sdk();
  if (sdk == nullptr) return;
  sdk->Fetch(type);
  sdk->SetDisplayListener(type, listener);
}

// When no ad is available the call is simply dropped: it is not queued and starts no fetch.
// Nothing here fetches a new ad after a successful show either, as "show" and "hide" map to None,
// so the matching request has to be called again.
void HeyzapAdsManager::ShowIfAvailable(AdType type) {
  adsdk::MediationSdk* sdk = Sdk();
  if (sdk != nullptr && sdk->IsAvailable(type)) sdk->Show(type);
}

void HeyzapAdsManager::RequestInterstitial() { Fetch(AdType::Interstitial, interstitialListener); }
void HeyzapAdsManager::RequestIncentivizedVideo() { Fetch(AdType::Incentivized, incentivizedListener); }
void HeyzapAdsManager::RequestVideo() { Fetch(AdType::Video, videoListener); }
void HeyzapAdsManager::ShowInterstitial() { ShowIfAvailable(AdType::Interstitial); }
// Shows the Incentivized type, the one RequestIncentivizedVideo fetches.
void HeyzapAdsManager::ShowRewardBasedVideo() { ShowIfAvailable(AdType::Incentivized); }
void HeyzapAdsManager::ShowVideo() { ShowIfAvailable(AdType::Video); }

// Unlike the other requests this one shows at once, with no separate fetch and no availability
// test.
void HeyzapAdsManager::RequestBanner() {
  adsdk::MediationSdk* sdk = Sdk();
  if (sdk == nullptr) return;
  sdk->ShowBanner({.position = "top"});
  sdk->SetDisplayListener(AdType::Banner, bannerListener);
}

void HeyzapAdsManager::ShowBanner() {}

void HeyzapAdsManager::HideBanner() {
  if (adsdk::MediationSdk* sdk = Sdk()) sdk->HideBanner();
}

void HeyzapAdsManager::DestroyBanner() {
  if (adsdk::MediationSdk* sdk = Sdk()) sdk->DestroyBanner();
}
