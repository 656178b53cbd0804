// Weapon shop: selection, purchase, the status message and the per-frame balance.
#include "menus/weapon_manager.h"

#include "ads/video_ads_manager.h"
#include "core/save_manager.h"
#include "menus/main_menu_manager.h"
#include "menus/menu_list.h"
#include "menus/menu_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

constexpr float kStatusSeconds = 1.5f;
constexpr int kBonusGold = 500;

void SetText(const engine::Handle<engine::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

void WeaponManager::Start() { InitWeapon(); }

void WeaponManager::InitWeapon() {
  SaveManager* saves = menus::Saves();
  // The free weapon goes through the ordinary purchase call at its price of 0, so ownership is
  // recorded in the same place as for paid weapons. The result is not needed here.
  if (saves != nullptr) saves->BuyWeapon(0, weaponCost[0]);
  menus::AddListListeners(weaponContentPanel, *this, &WeaponManager::OnWeaponSelect);
  // Reports scene errors when the shop starts instead of at the first selection. With five prices,
  // a sixth child has index 5, gets null from PriceOf and is logged by its path.
  menus::ForEachChild(weaponContentPanel, [this](int i, engine::GameObject& child) {
    if (PriceOf(i) == nullptr)
      engine::Log::Error(child.path() + ": the shop has no price for weapon " + std::to_string(i));
  });
  menus::SetShown(lockImage, false);
}

void WeaponManager::Update() {
  SaveManager* saves = menus::Saves();
  if (saves == nullptr) return;
  SetText(goldText, std::to_string(saves->state.gold));
  // Pays for the flag whoever set it. Saved at once: a player who watched the video and quits keeps it.
  VideoAdsManager* videos = VideoAdsManager::Instance.get();
  // The flag is cleared before paying, so one watched video pays on one frame only. Because of the
  // early return above, a flag raised while there is no save manager stays set until one exists.
  if (videos != nullptr && videos->isVideoWatched) {
    videos->isVideoWatched = false;
    saves->AddGold(kBonusGold);
    saves->Save();
  }
}

// Returns a pointer so that a price of 0 can be told from no price: index 0 points at 0, index 4
// at 5000, and index 5 or -1 gives null. The pointer refers to this component's own array and must
// not outlive it.
const std::int32_t* WeaponManager::PriceOf(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= weaponCost.size()) return nullptr;
  return &weaponCost[static_cast<size_t>(index)];
}

void WeaponManager::OnWeaponSelect(int currentIndex) {
  menus::PlayClick();
  SaveManager* saves = menus::Saves();
  if (saves == nullptr) return;
  // This is the shop's only record of the selection; OnPurchaseButton reads it back to know what
  // to buy.
  saves->state.currentWeapon = currentIndex;
  // Hiding every picture first means that an index without a picture shows none, rather than the
  // previous weapon's.
  HideAllWeaponImagePanel();
  if (currentIndex >= 0 && static_cast<size_t>(currentIndex) < weaponImagePanel.size()) {
    menus::SetShown(weaponImagePanel[static_cast<size_t>(currentIndex)], true);
  }
  const bool owned = saves->isWeaponOwned(currentIndex);
  const std::int32_t* price = PriceOf(currentIndex);
  // Unowned weapon 2 shows "1000"; an owned weapon, or one without a price, shows an empty label.
  SetText(costText, owned || price == nullptr ? "" : std::to_string(*price));
  menus::SetShown(purchaseButton, !owned);
  menus::SetShown(lockImage, !owned);
  menus::SetShown(equippedImage, owned);
}

void WeaponManager::OnPurchaseButton() {
  menus::PlayClick();
  SaveManager* saves = menus::Saves();
  if (saves == nullptr) return;
  // The index comes from the save state, so it may be one that was never clicked in this shop.
  // That is why ownership and price are both checked again below.
  const int weapon = saves->state.currentWeapon;
  if (saves->isWeaponOwned(weapon)) return;
  const std::int32_t* price = PriceOf(weapon);
  if (price == nullptr) {
    engine::Log::Error("WeaponManager: weapon " + std::to_string(weapon) + " has no price; nothing bought");
    return;
  }
  // Starts from the failure text, which is replaced only when BuyWeapon reports success.
  std::string message = kInsufficient;
  if (saves->BuyWeapon(weapon, *price)) {
    // The lock and the equipped marker follow on the next selection.
    SetText(costText, "");
    menus::SetShown(purchaseButton, false);
    message = kPurchased;
  }
  // An earlier message's pending clear must not cut this one short.
  StopAllCoroutines();
  // Must follow the stop: stopping afterwards would end this message's own wait and leave its text
  // on screen.
  StartCoroutine(ShowStatusText(std::move(message)));
}

// If the routine is stopped during the wait, the final clear never runs. OnPurchaseButton relies
// on the next message overwriting the text in that case.
engine::Routine WeaponManager::ShowStatusText(std::string text) {
  SetText(statusText, std::move(text));
  co_await engine::Seconds{kStatusSeconds};
  SetText(statusText, "");
}

void WeaponManager::OnPlusButton() {
  if (SaveManager* saves = menus::Saves()) saves->AddGold(kBonusGold);
}

void WeaponManager::OnBackButton() {
  if (MainMenuManager* menu = MainMenuManager::Instance.get()) menu->OnNoButton();
}

void WeaponManager::HideAllWeaponImagePanel() { menus::SetAllShown(weaponImagePanel, false); }
