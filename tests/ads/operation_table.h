// Test table shared by the JVM and the no-JVM programs: every AdvertisingSystem operation, the host call it
// makes
// ("METHOD" or "METHOD TEXT", as the desktop host records it) and the log lines it writes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/advertising_system.h"

// Gives test programs one list of ad operations to run, each with the host call and log lines it
// should cause. A test can walk the table, call run and compare the host's record and the log with
// the row, so a row holds the whole expectation for one call. The table is built once and handed
// out by const reference, so no test can change what another one sees.
struct HostOperation {
  // Labels the row and need not match the host method: ADShowMoreExciting reaches the host as
  // MoreExciting, and three rows share ADShowReward.
  const char* name;
  // Takes no arguments, so rows for ADShowReward bind their text in a lambda.
  std::function<void()> run;
  // A call with text is the method, one space, then the text. The space stays when the text is
  // empty, hence "ADShowReward " with a trailing blank.
  std::string hostCall;
  // Empty means that no log line is expected, as for ADShowQuit, CloseAD and OpenAD.
  std::vector<std::string> lines;
};

inline const std::vector<HostOperation>& HostOperations() {
  static const std::vector<HostOperation> table = {
      {"ADShowKaiPing", AdvertisingSystem::ADShowKaiPing, "ADShowKaiPing", {"ADShowKaiPing"}},
      {"ADShowBanner", AdvertisingSystem::ADShowBanner, "ADShowBanner", {"ADShowBanner"}},
      {"ADShowReward",
       [] { AdvertisingSystem::ADShowReward("Reward"); },
       "ADShowReward Reward",
       {"ADShowReward:Reward"}},
      {"ADShowReward empty", [] { AdvertisingSystem::ADShowReward(""); }, "ADShowReward ", {"ADShowReward:"}},
      {"ADShowReward chest",
       [] { AdvertisingSystem::ADShowReward("\xE5\xAE\x9D\xE7\xAE\xB1\xE6\xBF\x80\xE5\x8A\xB1"); },
       "ADShowReward \xE5\xAE\x9D\xE7\xAE\xB1\xE6\xBF\x80\xE5\x8A\xB1",
       {"ADShowReward:\xE5\xAE\x9D\xE7\xAE\xB1\xE6\xBF\x80\xE5\x8A\xB1"}},
      {"ADShowNative", AdvertisingSystem::ADShowNative, "ADShowNative", {"ADShowNative"}},
      {"ADShowNative_IntervalTime",
       AdvertisingSystem::ADShowNative_IntervalTime,
       "ADShowNative_IntervalTime",
       {"ADShowNative_IntervalTime"}},
      {"ADShowNative_IntervalNumber",
       AdvertisingSystem::ADShowNative_IntervalNumber,
       "ADShowNative_IntervalNumber",
       {"ADShowNative_IntervalNumber"}},
      {"ADShowChaPing", AdvertisingSystem::ADShowChaPing, "ADShowChaPing", {"ADShowChaPing"}},
      {"ADShowQuit", AdvertisingSystem::ADShowQuit, "ADShowQuit", {}},
      {"ADShowMoreExciting", AdvertisingSystem::ADShowMoreExciting, "MoreExciting", {"ADShowMoreExciting"}},
      {"ADShowMobileType", AdvertisingSystem::ADShowMobileType, "ADShowMobileType", {"ADShowMobileType"}},
      {"YinSiZhengCe", AdvertisingSystem::YinSiZhengCe, "YinSiZhengCe", {"YinSiZhengCe"}},
      {"CloseAD", AdvertisingSystem::CloseAD, "CloseAD", {}},
      {"OpenAD", AdvertisingSystem::OpenAD, "OpenAD", {}},
  };
  return table;
}
