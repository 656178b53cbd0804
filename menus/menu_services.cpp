// Menu helpers over the run-long services.
#include "menus/menu_services.h"

#include "ads/ad_empty.h"
#include "ads/google_mobile_ads_manager.h"
#include "core/save_manager.h"
#include "core/sound_manager.h"

namespace menus {

// Gives the menu screens short calls to the sound, ad and save services and to showing or hiding
// objects. Each service call fetches the current Instance anew and does nothing if it is null, so
// no pointer is kept between calls.
void PlayClick() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayButtonSound();
}

void PlayFireSound() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayFireSound();
}

void AskNativeAd() {
  if (AdEmpty* facade = AdEmpty::Instance.get()) facade->ADShowNative(true);
}

void HideBannerIfShown() {
  GoogleMobileAdsManager* ads = GoogleMobileAdsManager::Instance.get();
  // MainMenuManager calls this every frame; the flag keeps HideBanner from being called when no
  // banner shows.
  if (ads != nullptr && ads->isBannerShown) ads->HideBanner();
}

SaveManager* Saves() { return SaveManager::Instance.get(); }

void SwitchPanels(std::initializer_list<engine::Handle<engine::GameObject>> group,
                  const engine::Handle<engine::GameObject>& shown) {
  // Hiding has to come first: `shown` is usually in the group as well and would otherwise end up
  // hidden.
  for (const auto& panel : group) SetShown(panel, false);
  SetShown(shown, true);
}

void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetAllShown(const std::vector<engine::Handle<engine::GameObject>>& objects, bool shown) {
  for (const auto& object : objects) SetShown(object, shown);
}

}  // namespace menus
