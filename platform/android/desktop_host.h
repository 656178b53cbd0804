// Our desktop stand-in for the publisher's host activity (Java classes in the host jar): configure it, read
// the calls it received, and have it send messages into the game from its own thread. Needs StartJvm first;
// every operation throws JavaError without a JVM.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace android {

// Every host method the game uses.
inline constexpr std::string_view kDesktopHostActivity = "com.dossier.host.DesktopHostActivity";
// The same host without the method "ADShowMobileType".
inline constexpr std::string_view kHostWithoutMobileType = "com.dossier.host.HostWithoutMobileType";

struct DesktopHostConfig {
  // The class of the new current activity: one of the two above, the bare player class (no host member at
  // all), another subclass of it on the class path, or "" for no current activity.
  std::string activityClass{kDesktopHostActivity};
  std::optional<std::string> platformName = "VIVO";  // nullopt: the static field holds null
  bool enableAD = true;
  std::optional<std::string> rewardAnswer = "Reward";  // nullopt: reward requests are never answered
  double rewardDelaySeconds = 1.0;                     // wall clock, from the request
  std::string facadeObject = "AdEmpty";        // the object that reward answers and the ad tag address
  bool sendAdTag = false;                      // sends SetAdTagToTrue to facadeObject at once
  std::vector<std::string> throwingMethods{};  // host methods that throw (after recording the call)
};

// Installs a fresh host activity configured so. Forgets the calls recorded so far and cancels every message
// of the previous configuration not yet sent; returns once none of them can still arrive (except when called
// from inside the message sink, which cannot wait for the message it is handling).
void ConfigureDesktopHost(const DesktopHostConfig& config);

// The calls the host received since the last take, oldest first: "METHOD", or "METHOD TEXT" for a method that
// takes a text (so an empty text reads "METHOD ").
std::vector<std::string> TakeHostCalls();

// Sends a message into the game from the host's thread, as the host would: after the messages already due, in
// the order posted.
void PostHostMessage(std::string_view object, std::string_view method, std::string_view text);
// The same, and returns once the player class's native entry has handed the message to the game's sink.
void SendHostMessage(std::string_view object, std::string_view method, std::string_view text);

}  // namespace android
