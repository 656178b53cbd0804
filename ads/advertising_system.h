// The only road from the game to the Android host activity. Each operation writes its diagnostic line,
// reaches the host activity through the player class, calls one host method synchronously and drops every
// failure. Off Android there is no host: the line is written and nothing else happens. Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class AdvertisingSystem {
 public:
  AdvertisingSystem() = delete;

  static void ADShowKaiPing();
  static void ADShowBanner();
  static void ADShowReward(const std::string& award);
  static void ADShowNative();
  static void ADShowNative_IntervalTime();
  static void ADShowNative_IntervalNumber();
  static void ADShowChaPing();
  static void ADShowQuit();
  static void ADShowMoreExciting();
  static void ADShowMobileType();
  static void YinSiZhengCe();
  static void CloseAD();
  static void OpenAD();

  // The same road for the facade and the chest module.
  // ADShowReward that tells whether the host method ran and returned normally.
  static bool TryADShowReward(const std::string& award);
  // Calls the host method `void method()` or `void method(String)`; false on any failure. Writes nothing.
  static bool CallHost(std::string_view method);
  static bool CallHost(std::string_view method, std::string_view text);
  // The static text field "platformName" of the activity's class; nullopt on any failure. Writes nothing.
  static std::optional<std::string> ReadPlatformName();
  // The activity's boolean field "EnableAD". Throws (a std::exception) on any failure, for the caller to log.
  static bool ReadEnableAD();
};
