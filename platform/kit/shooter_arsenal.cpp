/*
 * Manages one shooter's weapon slots, with the grenade kept apart from them. Input ends in the
 * same public methods other code can call, and these refuse a request by returning false or doing
 * nothing. Firing, throwing and reloading are paced by comparing stored end times with the engine
 * clock. Switching slots goes through SelectWeapon, which accepts only held weapons.
 */
#include "platform/kit/shooter_arsenal.h"

#include <algorithm>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/shooter_player.h"
#include "platform/kit/shooter_weapon.h"

namespace kit {
namespace {

ShooterWeapon* WeaponOf(const engine::Handle<engine::GameObject>& object) {
  return object ? object->GetComponent<ShooterWeapon>() : nullptr;
}

}  // namespace

void ShooterArsenal::Start() {
  random_.Seed(static_cast<uint64_t>(seed));
  NumberSlots();
  if (!grenadeOrder.empty()) grenade_ = WeaponOf(grenadeOrder.front());
  if (ShooterWeapon* grenade = grenade_.get()) {
    grenade->haveWeapon = true;
    grenade->ammo += extraGrenadesAtStart;
  }
  // The hook runs before the start weapon is chosen, so changes it makes to held weapons or
  // firstWeapon take effect.
  if (KitHooks* hooks = HooksOf(engine())) hooks->OnArsenalStart(*this);
  SelectStartWeapon();
}

void ShooterArsenal::NumberSlots() {
  for (int i = 0; i < slotCount(); ++i) {
    if (ShooterWeapon* weapon = WeaponAt(i)) weapon->slotNumber = i;
  }
}

void ShooterArsenal::SelectStartWeapon() {
  if (SelectWeapon(firstWeapon) || SelectWeapon(2)) return;
  // Slot 2 not held either: never put a weapon the player does not hold in hand.
  for (int i = 0; i < slotCount(); ++i) {
    if (SelectWeapon(i)) return;
  }
  // No slot has index -1, so this hides every weapon.
  ShowOnly(-1);
}

ShooterWeapon* ShooterArsenal::WeaponAt(int slot) const {
  if (slot < 0 || slot >= slotCount()) return nullptr;
  return WeaponOf(weaponOrder[static_cast<size_t>(slot)]);
}

int ShooterArsenal::WeaponComponentCount() const {
  return static_cast<int>(gameObject().GetComponentsInChildren<ShooterWeapon>(true).size());
}

int ShooterArsenal::HeldCount() const {
  int held = 0;
  for (int i = 0; i < slotCount(); ++i) {
    if (ShooterWeapon* weapon = WeaponAt(i); weapon != nullptr && weapon->haveWeapon) ++held;
  }
  return held;
}

int ShooterArsenal::GetGrenadeAmount() const {
  ShooterWeapon* grenade = grenade_.get();
  return grenade != nullptr ? grenade->ammo : 0;
}

void ShooterArsenal::ShowOnly(int slot) {
  for (int i = 0; i < slotCount(); ++i) {
    if (const auto& object = weaponOrder[static_cast<size_t>(i)]) object->SetActive(i == slot);
  }
}

bool ShooterArsenal::SelectWeapon(int slot) {
  ShooterWeapon* weapon = WeaponAt(slot);
  if (weapon == nullptr || !weapon->haveWeapon) return false;
  // Switching abandons a running reload: FinishReload is then not called for the old weapon, nor
  // by mistake for the new one.
  reloading_ = false;
  currentWeapon = slot;
  ShowOnly(slot);
  return true;
}

void ShooterArsenal::Step(int direction) {
  const int n = slotCount();
  for (int k = 1; k < n; ++k) {
    // Adding n makes a negative remainder positive: with 4 slots, going back from 0 gives -1, then
    // 3. The loop stops short of n, so the current slot is not tried again, and with no slots the
    // modulo is never reached.
    if (SelectWeapon(((currentWeapon + direction * k) % n + n) % n)) return;
  }
}

void ShooterArsenal::NextWeapon() { Step(1); }
void ShooterArsenal::PreviousWeapon() { Step(-1); }

bool ShooterArsenal::GiveWeapon(int slot) {
  ShooterWeapon* weapon = WeaponAt(slot);
  if (weapon == nullptr) return false;
  weapon->haveWeapon = true;
  weapon->FillAmmunition();
  return true;
}

void ShooterArsenal::DropWeapon(int slot) {
  ShooterWeapon* weapon = WeaponAt(slot);
  if (weapon == nullptr || !weapon->haveWeapon) return;
  weapon->haveWeapon = false;
  weapon->ammo = 0;
  weapon->reserve = 0;
  if (!weapon->pickupPrefab.empty()) {
    const ShotOrigin aim = Aim();
    engine::Vec3 ahead = aim.rotation * engine::Vec3(0, 0, 1.2f);
    // Only the offset is flattened, so the pickup appears at aim height. Looking 60 degrees down
    // shortens the 1.2 ahead to 0.6.
    ahead.y = 0;
    engine().Instantiate(weapon->pickupPrefab, aim.position + ahead, engine::Quat(1, 0, 0, 0));
  }
  if (slot == currentWeapon) {
    // haveWeapon is already false, so Step cannot choose the dropped weapon. If no other is held,
    // currentWeapon still names this slot and everything is hidden.
    Step(1);
    if (CurrentWeapon() == nullptr || !CurrentWeapon()->haveWeapon) ShowOnly(-1);
  }
}

engine::GameObject* ShooterArsenal::Shooter() const {
  auto* player = gameObject().GetComponentInParent<ShooterPlayer>();
  return player != nullptr ? &player->gameObject() : &transform().root()->gameObject();
}

ShotOrigin ShooterArsenal::Aim() const { return {Shooter(), transform().position(), transform().rotation()}; }

void ShooterArsenal::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) const {
  if (!clip) return;
  if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(clip);
}

bool ShooterArsenal::Fire() {
  ShooterWeapon* weapon = CurrentWeapon();
  const double now = engine().time().timeAsDouble();
  if (weapon == nullptr || !weapon->haveWeapon || reloading_ || now < nextShot_) return false;
  // A failed round starts a reload and leaves nextShot_ alone, so the try costs no firing delay.
  if (!weapon->TakeRound()) {
    Reload();
    return false;
  }
  // fireRate is shots per second: 10 gives 0.1 s. The floor of 0.01 avoids dividing by zero and
  // limits the wait to 100 s.
  nextShot_ = now + 1.0 / std::max(weapon->fireRate, 0.01f);
  if (weapon->kind == WeaponKind::HitScan || weapon->kind == WeaponKind::Melee) {
    FireHitScan(engine(), *weapon, Aim(), random_);
  } else {
    LaunchProjectile(engine(), *weapon, Aim());
  }
  PlayClip(weapon->fireSound);
  return true;
}

bool ShooterArsenal::Reload() {
  ShooterWeapon* weapon = CurrentWeapon();
  // Refusing while reloading keeps repeated key presses from restarting the timer.
  if (weapon == nullptr || !weapon->haveWeapon || reloading_ || !weapon->CanReload()) return false;
  reloading_ = true;
  reloadDone_ = engine().time().timeAsDouble() + weapon->reloadTime;
  PlayClip(weapon->reloadSound);
  return true;
}

bool ShooterArsenal::ThrowGrenade() {
  ShooterWeapon* grenade = grenade_.get();
  const double now = engine().time().timeAsDouble();
  // TakeRound is asked last, so a throw refused for its timing never reaches the ammunition.
  if (grenade == nullptr || now < nextThrow_ || !grenade->TakeRound()) return false;
  nextThrow_ = now + 1.0 / std::max(grenade->fireRate, 0.01f);
  LaunchProjectile(engine(), *grenade, Aim());
  PlayClip(grenade->fireSound);
  return true;
}

void ShooterArsenal::Update() {
  // A due reload is completed before input is read, so a trigger pull in the same frame can
  // already fire.
  if (reloading_ && engine().time().timeAsDouble() >= reloadDone_) {
    reloading_ = false;
    if (ShooterWeapon* weapon = CurrentWeapon()) weapon->FinishReload();
  }
  if (readInput) ReadInput();
}

void ShooterArsenal::ReadInput() {
  auto* player = gameObject().GetComponentInParent<ShooterPlayer>();
  // A frozen world's clicks belong to its menus.
  if ((player != nullptr && player->isDead()) || engine().time().timeScale() == 0) return;
  const engine::Input& input = engine().input();
  ShooterWeapon* weapon = CurrentWeapon();
  // An automatic weapon asks to fire in each frame the button is held, and nextShot_ sets the
  // pace; others need a new press.
  const bool trigger =
      weapon != nullptr && weapon->automatic ? input.GetMouseButton(0) : input.GetMouseButtonDown(0);
  if (trigger) Fire();
  if (input.GetKeyDown(engine::KeyCode::R)) Reload();
  if (input.GetKeyDown(engine::KeyCode::G)) ThrowGrenade();
  if (input.GetKeyDown(engine::KeyCode::Q)) NextWeapon();
  for (int k = 0; k < 9; ++k) {
    // Relies on the digit key codes being consecutive: key 1 selects slot 0 and key 9 slot 8. Keys
    // without a held weapon do nothing.
    const auto key = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::Alpha1) + k);
    if (input.GetKeyDown(key)) SelectWeapon(k);
  }
}

}  // namespace kit
