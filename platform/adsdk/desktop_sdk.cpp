// Desktop ad-mediation SDK: configured outcomes, queued reports, delivery on the caller's (main) thread.
#include "platform/adsdk/desktop_sdk.h"

#include <utility>

namespace adsdk {
namespace {

// The enum value is the array index, Banner 0 to Video 3, so a further ad type needs larger
// arrays.
size_t Slot(AdType type) { return static_cast<size_t>(type); }

}  // namespace

DesktopSdk::DesktopSdk(DesktopSdkConfig config) : config_(std::move(config)) {}

void DesktopSdk::Configure(DesktopSdkConfig config) {
  std::lock_guard lock(mutex_);
  config_ = std::move(config);
}

std::vector<std::string> DesktopSdk::TakeCalls() {
  std::lock_guard lock(mutex_);
  return std::exchange(calls_, {});
}

bool DesktopSdk::bannerShown() const {
  std::lock_guard lock(mutex_);
  return bannerShown_;
}

// Takes no lock itself: the caller must hold mutex_, which is not recursive. The same goes for
// Report and ConfigOf.
void DesktopSdk::Record(std::string call) { calls_.push_back(std::move(call)); }

void DesktopSdk::Report(AdType type, std::string state) { events_.push_back({type, std::move(state)}); }

// The reference points into config_, which Configure replaces, so it must not outlive the caller's
// lock.
const DesktopAdConfig& DesktopSdk::ConfigOf(AdType type) const {
  switch (type) {
    case AdType::Incentivized:
      return config_.incentivized;
    case AdType::Video:
      return config_.video;
    case AdType::Banner:
    case AdType::Interstitial:
      break;
  }
  return config_.interstitial;
}

// One text each from Fetch, Show and ShowBanner; all three count towards the same one-failure
// limit in DeliverEvents.
bool DesktopSdk::IsFailure(const std::string& state) {
  return state == "fetch_failed" || state == "failed" || state == "error";
}

void DesktopSdk::Start(const std::string& publisherId, int options) {
  std::lock_guard lock(mutex_);
  Record("start " + publisherId + " " + std::to_string(options));
}

void DesktopSdk::Fetch(AdType type) {
  std::lock_guard lock(mutex_);
  Record("fetch " + std::string(AdTypeName(type)));
  if (type == AdType::Banner) return;
  // A failed fetch does not clear the flag, so an ad filled by an earlier fetch can still be
  // shown.
  if (ConfigOf(type).fetchFills) {
    available_[Slot(type)] = true;
    Report(type, "available");
  } else {
    Report(type, "fetch_failed");
  }
}

bool DesktopSdk::IsAvailable(AdType type) const {
  std::lock_guard lock(mutex_);
  return available_[Slot(type)];
}

void DesktopSdk::Show(AdType type) {
  std::lock_guard lock(mutex_);
  Record("show " + std::string(AdTypeName(type)));
  if (type == AdType::Banner) return;
  // A shown ad is used up; the next show needs a new fetch.
  const bool had = std::exchange(available_[Slot(type)], false);
  // The ad is used up even when the show fails: after one fill, two shows with showFails set
  // report "failed" twice, the second for want of an ad.
  if (!had || ConfigOf(type).showFails) {
    Report(type, "failed");
    return;
  }
  Report(type, "show");
  // Queued before "hide", so the listener learns of the reward before it hears that the ad closed.
  if (type == AdType::Incentivized) Report(type, "incentivized_result_complete");
  Report(type, "hide");
}

void DesktopSdk::SetDisplayListener(AdType type, DisplayListener listener) {
  std::lock_guard lock(mutex_);
  listeners_[Slot(type)] = std::move(listener);
}

void DesktopSdk::ShowBanner(const BannerOptions& options) {
  std::lock_guard lock(mutex_);
  Record("banner show " + options.position);
  // A failed load also clears the flag of a banner shown earlier.
  bannerShown_ = !config_.bannerFails;
  Report(AdType::Banner, config_.bannerFails ? "error" : "loaded");
}

void DesktopSdk::HideBanner() {
  std::lock_guard lock(mutex_);
  Record("banner hide");
  bannerShown_ = false;
}

void DesktopSdk::DestroyBanner() {
  std::lock_guard lock(mutex_);
  Record("banner destroy");
  bannerShown_ = false;
}

void DesktopSdk::DeliverEvents() {
  // What is due now: everything queued before this call, except a second failure of the same ad type,
  // which waits for the next delivery. Reports made by the listeners wait too.
  std::vector<std::pair<DisplayListener, Event>> due;
  std::string tag;
  {
    std::lock_guard lock(mutex_);
    tag = config_.adTag;
    // One flag per ad type, fresh for each delivery. Queued video events "fetch_failed", "failed",
    // "available" deliver the first and third now; "failed" waits, so a later event can overtake a
    // held failure.
    std::array<bool, 4> failed{};
    std::deque<Event> later;
    for (Event& event : events_) {
      if (IsFailure(event.state) && std::exchange(failed[Slot(event.type)], true)) {
        later.push_back(std::move(event));
        continue;
      }
      // The listener is copied along with its event, so replacing it during this delivery affects
      // only later ones.
      due.emplace_back(listeners_[Slot(event.type)], std::move(event));
    }
    // Put back before unlocking, so whatever the listeners cause to be reported queues up behind
    // the held failures.
    events_ = std::move(later);
  }
  // Unlocked: a listener may fetch or show at once.
  for (auto& [listener, event] : due) {
    if (listener) listener(event.state, tag);
  }
}

}  // namespace adsdk
