// Test table shared by the JVM and the no-JVM programs: every facade operation that reaches the host (through
// AdvertisingSystem or directly), the host call it makes as the desktop host records it, and the log lines
// it writes, on the VIVO store platform. Reward requests have tables of their own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_empty.h"

namespace adstest {

// One row of the table: an operation to run, and what the desktop host and the log are expected to
// show afterwards. The label, the host call and the log text are separate fields because they
// often differ: the Btn_CloseNativeAd row expects the host call DestroyNativeAd and the log line
// CloseNativeAd.
struct FacadeOperation {
  const char* name;
  // Called with the facade under test. A pointer to a member function without parameters fits
  // directly, since std::function passes the facade as its object; ADShowNative needs a lambda to
  // supply its bool, and the static functions need one to drop the unused argument.
  std::function<void(AdEmpty&)> run;
  // Compared with the host's own spelling, so SignoutOnlyAccount is paired with
  // SignOutOnlyAccount.
  std::string hostCall;
  // Expected log texts in the order written; an empty list means the operation reaches the host
  // without logging, as ADShowQuit does.
  std::vector<std::string> lines;
};

// Being inline, the function can be included by several source files of one program, and they
// share a single table.
inline const std::vector<FacadeOperation>& FacadeOperations() {
  using A = AdEmpty;
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The texts hold for VIVO: ADShowNative(false) still expects its host call there, plus a
  // second line saying that native ads are disabled off MI.
  static const std::vector<FacadeOperation> table = {
      {"ADShowKaiPing", &A::ADShowKaiPing, "ADShowKaiPing", {"ADShowKaiPing"}},
      {"ADShowBanner", &A::ADShowBanner, "ADShowBanner", {"ADShowBanner"}},
      {"ADShowNative(true)", [](A& f) { f.ADShowNative(true); }, "ADShowNative", {"ADShowNative"}},
      {"ADShowNative(false) off MI",
       [](A& f) { f.ADShowNative(false); },
       "ADShowNative",
       {"ADShowNative", "非小米平台，原生已禁用"}},
      {"ADShowNative_IntervalTime",
       &A::ADShowNative_IntervalTime,
       "ADShowNative_IntervalTime",
       {"ADShowNative_IntervalTime"}},
      {"ADShowNative_IntervalNumber",
       &A::ADShowNative_IntervalNumber,
       "ADShowNative_IntervalNumber",
       {"ADShowNative_IntervalNumber"}},
      {"ADShowChaPing", &A::ADShowChaPing, "ADShowChaPing", {"ADShowChaPing"}},
      {"ADShowQuit", &A::ADShowQuit, "ADShowQuit", {}},
      {"ADShowMoreExciting", &A::ADShowMoreExciting, "MoreExciting", {"ADShowMoreExciting"}},
      {"ADShowMobileType", &A::ADShowMobileType, "ADShowMobileType", {"ADShowMobileType"}},
      {"YinSiZhengCe", &A::YinSiZhengCe, "YinSiZhengCe", {"YinSiZhengCe"}},
      {"CloseAD", &A::CloseAD, "CloseAD", {"关闭广告"}},
      {"OpenAD", &A::OpenAD, "OpenAD", {"打开广告"}},
      {"SignoutOnlyAccount", &A::SignoutOnlyAccount, "SignOutOnlyAccount", {}},
      {"Btn_DisableShowBanner", &A::Btn_DisableShowBanner, "DisableShowBanner", {"DisableShowBanner"}},
      {"Btn_EnableShowBanner", &A::Btn_EnableShowBanner, "EnableShowBanner", {"EnableShowBanner"}},
      {"Btn_CloseNativeAd", &A::Btn_CloseNativeAd, "DestroyNativeAd", {"CloseNativeAd"}},
      {"ADShowKaiPing_Static", [](A&) { A::ADShowKaiPing_Static(); }, "ADShowKaiPing", {"ADShowKaiPing"}},
      {"ADShowBanner_Static", [](A&) { A::ADShowBanner_Static(); }, "ADShowBanner", {"ADShowBanner"}},
      {"ADShowNative_Static", [](A&) { A::ADShowNative_Static(); }, "ADShowNative", {"ADShowNative"}},
      {"ADShowNative_IntervalTime_Static",
       [](A&) { A::ADShowNative_IntervalTime_Static(); },
       "ADShowNative_IntervalTime",
       {"ADShowNative_IntervalTime"}},
      {"ADShowNative_IntervalNumber_Static",
       [](A&) { A::ADShowNative_IntervalNumber_Static(); },
       "ADShowNative_IntervalNumber",
       {"ADShowNative_IntervalNumber"}},
      {"ADShowChaPing_Static", [](A&) { A::ADShowChaPing_Static(); }, "ADShowChaPing", {"ADShowChaPing"}},
      {"ADShowQuit_Static", [](A&) { A::ADShowQuit_Static(); }, "ADShowQuit", {}},
      {"ADShowMoreExciting_Static",
       [](A&) { A::ADShowMoreExciting_Static(); },
       "MoreExciting",
       {"ADShowMoreExciting"}},
      {"ADShowMobileType_Static",
       [](A&) { A::ADShowMobileType_Static(); },
       "ADShowMobileType",
       {"ADShowMobileType"}},
      {"YinSiZhengCe_Static", [](A&) { A::YinSiZhengCe_Static(); }, "YinSiZhengCe", {"YinSiZhengCe"}},
  };
  return table;
}

}  // namespace adstest
