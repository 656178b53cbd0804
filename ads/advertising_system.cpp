// Host calls in the bridge's manner: player class proxy, current activity proxy, one call; the proxies are
// released in reverse order whether or not the call worked.
#include "ads/advertising_system.h"

#include "platform/android/java_class.h"
#include "platform/android/player_activity.h"
#include "platform/engine/log.h"

namespace {

// Makes single trips to the Android host: open the player class, fetch its current activity, then
// call one method or read one field. Nothing is cached, so a replaced activity is picked up by the
// next call. Relay logs before the trip and drops the result, whereas CallHost makes the same trip
// silently and returns it. Failures end as false or nullopt, except in ReadEnableAD, which lets
// them through.
android::JavaObject CurrentActivity(const android::JavaClass& player) {
  return player.GetStaticObject(android::kCurrentActivityField);
}

// A null `text` selects the host method without arguments. A pointer to an empty view still
// selects the String one, so presence decides, not length.
bool ReachHost(std::string_view method, const std::string_view* text) {
  try {
    android::JavaClass player(android::kPlayerActivityClass);
    android::JavaObject activity = CurrentActivity(player);
    if (text) {
      activity.Call(method, *text);
    } else {
      activity.Call(method);
    }
    return true;
  } catch (...) {
    // The caller never learns why: no host, no such method, or the host threw.
    return false;
  }
}

void Relay(std::string_view line, std::string_view method) {
  engine::Log::Info(line);
  ReachHost(method, nullptr);
}

}  // namespace

void AdvertisingSystem::ADShowKaiPing() { Relay("ADShowKaiPing", "ADShowKaiPing"); }
void AdvertisingSystem::ADShowBanner() { Relay("ADShowBanner", "ADShowBanner"); }
void AdvertisingSystem::ADShowReward(const std::string& award) { TryADShowReward(award); }
void AdvertisingSystem::ADShowNative() { Relay("ADShowNative", "ADShowNative"); }
void AdvertisingSystem::ADShowNative_IntervalTime() {
  Relay("ADShowNative_IntervalTime", "ADShowNative_IntervalTime");
}
void AdvertisingSystem::ADShowNative_IntervalNumber() {
  Relay("ADShowNative_IntervalNumber", "ADShowNative_IntervalNumber");
}
void AdvertisingSystem::ADShowChaPing() { Relay("ADShowChaPing", "ADShowChaPing"); }
void AdvertisingSystem::ADShowQuit() { CallHost("ADShowQuit"); }
// The log line and the host method differ here, which is why Relay takes both.
void AdvertisingSystem::ADShowMoreExciting() { Relay("ADShowMoreExciting", "MoreExciting"); }
void AdvertisingSystem::ADShowMobileType() { Relay("ADShowMobileType", "ADShowMobileType"); }
void AdvertisingSystem::YinSiZhengCe() { Relay("YinSiZhengCe", "YinSiZhengCe"); }
void AdvertisingSystem::CloseAD() { CallHost("CloseAD"); }
void AdvertisingSystem::OpenAD() { CallHost("OpenAD"); }

// Logged before the call, so the line appears even when the result is false. True means that the
// host method returned, not that a video was watched.
bool AdvertisingSystem::TryADShowReward(const std::string& award) {
  engine::Log::Info("ADShowReward:" + award);
  return CallHost("ADShowReward", award);
}

bool AdvertisingSystem::CallHost(std::string_view method) { return ReachHost(method, nullptr); }

bool AdvertisingSystem::CallHost(std::string_view method, std::string_view text) {
  return ReachHost(method, &text);
}

std::optional<std::string> AdvertisingSystem::ReadPlatformName() {
  try {
    android::JavaClass player(android::kPlayerActivityClass);
    return CurrentActivity(player).GetStaticString("platformName");
  } catch (...) {
    return std::nullopt;
  }
}

// No catch here: a false flag and an unreadable one must stay distinguishable for the caller.
bool AdvertisingSystem::ReadEnableAD() {
  android::JavaClass player(android::kPlayerActivityClass);
  return CurrentActivity(player).GetBool("EnableAD");
}
