// Type registrations of the ad facade, plat and ADButton.
#include "ads/facade_types.h"

#include "ads/ad_button.h"
#include "ads/ad_empty.h"
#include "ads/plat.h"
#include "platform/engine/text.h"
#include "platform/engine/type_registry.h"

namespace {

// Publishes the ad facade, plat and ADButton to the engine's registry and turns state that is not
// plain data into readable text. The platform enum becomes a name through this helper, the reward
// callback becomes "set" or "none", and the end-of-video event becomes a listener count. Those
// readers expose state without offering a way to change it, unlike the fields, which are bound to
// the members themselves.
std::string PlatformText(AdEmpty::platformName platform) {
  switch (platform) {
    case AdEmpty::platformName::MI:
      return "MI";
    case AdEmpty::platformName::OPPO:
      return "OPPO";
    // Leaves the switch to share the final return, which also answers for a value outside the
    // three cases, such as one cast from the integer 7.
    case AdEmpty::platformName::VIVO:
      break;
  }
  return "VIVO";
}

}  // namespace

void RegisterFacadeTypes(engine::TypeRegistry& registry) {
  using A = AdEmpty;
  using OneText = void (A::*)(const std::string&);
  // The cast picks the ShowRewardPanel overload that takes one string. CurrentPlatform and
  // platform are static, so their readers ignore the object. A chest panel that has subscribed for
  // its video adds one to the RewardVideoEndCallback count, so with no other listener it reads "1
  // handlers". The name SetAdTagToTrue leads to two different members: the operation runs
  // SetAdTagToTrue, the host message SetAdTagToTrueMessage. ReceiveRewardFromAndroid uses one
  // member for both routes.
  registry.Register<A>("AdEmpty")
      .Field("AdTag", &A::AdTag)
      .Field("deletePreferences", &A::deletePreferences)
      .Field("Loading1", &A::Loading1)
      .Field("Loading2", &A::Loading2)
      .Field("rewardTimeoutSeconds", &A::rewardTimeoutSeconds)
      .Field("loopDialog", &A::loopDialog)
      .Field("rewardDialog", &A::rewardDialog)
      .Field("canvas", &A::canvas)
      .Property("CurrentPlatform", [](const A&) { return PlatformText(A::CurrentPlatform()); })
      .Property("platform", [](const A&) { return PlatformText(A::platform); })
      .Property("onReward", [](const A& a) { return a.onReward ? "set" : "none"; })
      .Property(
          "RewardVideoEndCallback",
          [](const A& a) { return std::to_string(a.RewardVideoEndCallback.listenerCount()) + " handlers"; })
      .Operation("ADShowKaiPing", &A::ADShowKaiPing)
      .Operation("ADShowBanner", &A::ADShowBanner)
      .Operation("ADShowNative", &A::ADShowNative)
      .Operation("ADShowNative_IntervalTime", &A::ADShowNative_IntervalTime)
      .Operation("ADShowNative_IntervalNumber", &A::ADShowNative_IntervalNumber)
      .Operation("ADShowChaPing", &A::ADShowChaPing)
      .Operation("ADShowQuit", &A::ADShowQuit)
      .Operation("ADShowMoreExciting", &A::ADShowMoreExciting)
      .Operation("ADShowMobileType", &A::ADShowMobileType)
      .Operation("YinSiZhengCe", &A::YinSiZhengCe)
      .Operation("ADShowReward", &A::ADShowReward)
      .Operation("CloseAD", &A::CloseAD)
      .Operation("OpenAD", &A::OpenAD)
      .Operation("SignoutOnlyAccount", &A::SignoutOnlyAccount)
      .Operation("Btn_DisableShowBanner", &A::Btn_DisableShowBanner)
      .Operation("Btn_EnableShowBanner", &A::Btn_EnableShowBanner)
      .Operation("Btn_CloseNativeAd", &A::Btn_CloseNativeAd)
      .Operation("SetAdTagToTrue", &A::SetAdTagToTrue)
      .Operation("Init", &A::Init)
      .Operation("ShowRewardPanel", static_cast<OneText>(&A::ShowRewardPanel))
      .Operation("ReceiveRewardFromAndroid", &A::ReceiveRewardFromAndroid)
      .Operation("Btn_Yes", &A::Btn_Yes)
      .Operation("Btn_No", &A::Btn_No)
      .Operation("Btn_YesLoop", &A::Btn_YesLoop)
      .Operation("Btn_NoLoop", &A::Btn_NoLoop)
      .Operation("ShowLoopDialog", &A::ShowLoopDialog)
      .Operation("RewardDialog", &A::RewardDialog)
      .Operation("LoopDialog", &A::LoopDialog)
      .Operation("DialogText", &A::DialogText)
      .Operation("m_Canvas", &A::m_Canvas)
      .Message("ReceiveRewardFromAndroid", &A::ReceiveRewardFromAndroid)
      .Message("SetAdTagToTrue", &A::SetAdTagToTrueMessage);
  // Registered by name alone: no field or operation of this type is published here.
  registry.Register<plat>("plat");
  // Both key fields are bound directly, so UnlockRewardAD can be run by name on an object whose
  // keys were set through the registry.
  registry.Register<ADButton>("ADButton")
      .Field("key", &ADButton::key)
      .Field("adKeyType", &ADButton::adKeyType)
      .Operation("UnlockRewardAD", &ADButton::UnlockRewardAD);
}
