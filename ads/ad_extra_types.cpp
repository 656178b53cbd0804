// Type registrations of the ad layer's extras: the privacy overlay, the illustration loader and its tint, the
// mediation SDK manager and the cross-promotion button.
#include "ads/ad_extra_types.h"

#include "ads/extra_info_module.h"
#include "ads/heyzap_ads_manager.h"
#include "ads/hide_loading_image.h"
#include "ads/iacp.h"
#include "ads/load_image.h"
#include "platform/engine/button.h"
#include "platform/engine/field_traits.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scrollbar.h"
#include "platform/engine/sprite.h"
#include "platform/engine/text.h"
#include "platform/engine/type_registry.h"

namespace {

// A listener is a callable with no readable content, so only whether one is assigned can be shown
// as text.
std::string ListenerText(const adsdk::DisplayListener& listener) { return listener ? "set" : "none"; }

}  // namespace

// Each chain ties a text name to a C++ member: Field takes a pointer to a data member, Property a
// function that computes a text, and Operation a method. The texts are independent of the C++
// names, so renaming a member leaves its registered name as it was.
void RegisterAdExtraTypes(engine::TypeRegistry& registry) {
  using E = ExtraInfoModule;
  // The instance property ignores the component it is given and reads the static handle, so every
  // ExtraInfoModule reports the same path. The two panels are also exposed as path texts, computed
  // from their handles at each read, whereas the buttons, text and scrollbar are registered as
  // fields.
  registry.Register<E>("ExtraInfoModule")
      .Property("instance", [](const E&) { return engine::ComponentPathText(E::instance.get()); })
      .Field("btnCloseExtraInfoPanel", &E::btnCloseExtraInfoPanel)
      .Field("btnCloseShowInfoPanel", &E::btnCloseShowInfoPanel)
      .Field("txtContent", &E::txtContent)
      .Field("sbContentScrollbar", &E::sbContentScrollbar)
      .Property("extraInfoPanel", [](const E& e) { return engine::ObjectPathText(e.extraInfoPanel.get()); })
      .Property("showInfoPanel", [](const E& e) { return engine::ObjectPathText(e.showInfoPanel.get()); })
      .Operation("ShowExtraInfoPanel", &E::ShowExtraInfoPanel)
      .Operation("CloseExtraInfoPanel", &E::CloseExtraInfoPanel)
      .Operation("OpenShowInfoPanel", &E::OpenShowInfoPanel)
      .Operation("CloseShowInfoPanel", &E::CloseShowInfoPanel);

  // The cache names come from a static function, so the list is shared by all LoadImage
  // components; only imageType belongs to the single component.
  registry.Register<LoadImage>("LoadImage")
      .Field("imageType", &LoadImage::imageType)
      .Property("textureCache", [](const LoadImage&) { return LoadImage::CachedNames(); });
  registry.Register<HideLoadingImage>("HideLoadingImage")
      .Field("hideColor", &HideLoadingImage::hideColor)
      .Field("showColor", &HideLoadingImage::showColor);
  using H = HeyzapAdsManager;
  // The listeners are static, so their properties describe the class and not one manager. With
  // only a banner listener assigned, bannerListener reads "set" and the other three read "none".
  // publisherId is the one value registered as a field.
  registry.Register<H>("HeyzapAdsManager")
      .Field("publisherId", &H::publisherId)
      .Property("Instance", [](const H&) { return engine::ComponentPathText(H::Instance.get()); })
      .Property("bannerListener", [](const H&) { return ListenerText(H::bannerListener); })
      .Property("interstitialListener", [](const H&) { return ListenerText(H::interstitialListener); })
      .Property("incentivizedListener", [](const H&) { return ListenerText(H::incentivizedListener); })
      .Property("videoListener", [](const H&) { return ListenerText(H::videoListener); })
      .Operation("RequestInterstitial", &H::RequestInterstitial)
      .Operation("RequestBanner", &H::RequestBanner)
      .Operation("ShowBanner", &H::ShowBanner)
      .Operation("HideBanner", &H::HideBanner)
      .Operation("DestroyBanner", &H::DestroyBanner)
      .Operation("ShowInterstitial", &H::ShowInterstitial)
      .Operation("RequestIncentivizedVideo", &H::RequestIncentivizedVideo)
      .Operation("ShowRewardBasedVideo", &H::ShowRewardBasedVideo)
      .Operation("RequestVideo", &H::RequestVideo)
      .Operation("ShowVideo", &H::ShowVideo);
  // The operation text "UpdateInAppPromtion" repeats the method's spelling letter for letter;
  // correcting one does not change the other.
  registry.Register<IACP>("IACP")
      .Field("iAPButton", &IACP::iAPButton)
      .Field("gameIcons", &IACP::gameIcons)
      .Field("gameLinks", &IACP::gameLinks)
      .Field("gameIndex", &IACP::gameIndex)
      .Field("tempIndex", &IACP::tempIndex)
      .Operation("InAppPromotion", &IACP::InAppPromotion)
      .Operation("UpdateInAppPromtion", &IACP::UpdateInAppPromtion);
}
