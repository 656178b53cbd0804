// Type registrations of core/.
#include "core/core_types.h"

#include "core/preloader.h"
#include "core/save_manager.h"
#include "core/save_state.h"
#include "core/sound_manager.h"
#include "platform/engine/type_registry.h"

// Binds string names to member pointers in the given registry, so that objects can be reached by
// name instead of by C++ type. The save record is described first, because the manager that holds
// one looks that description up while it is being registered itself. The strings are separate from
// the C++ identifiers, so renaming a member leaves its registered name unchanged.
void RegisterCoreTypes(engine::TypeRegistry& registry) {
  // Adding a field here does not put it into the stored text, which Helper builds from
  // stored_form::kFields.
  registry.RegisterRecord<SaveState>("SaveState")
      .Field("gold", &SaveState::gold)
      .Field("levelUnlocked", &SaveState::levelUnlocked)
      .Field("weaponOwned", &SaveState::weaponOwned)
      .Field("currentWeapon", &SaveState::currentWeapon)
      .Field("currentMap", &SaveState::currentMap)
      .Field("mouseSensitivity", &SaveState::mouseSensitivity)
      .Field("currentLevel", &SaveState::currentLevel)
      .Field("oneTime", &SaveState::oneTime)
      .Field("isTutorialWatched", &SaveState::isTutorialWatched)
      .Field("quality", &SaveState::quality)
      .Field("musicLevel", &SaveState::musicLevel)
      .Field("soundLevel", &SaveState::soundLevel);
  // The FindRecord result is dereferenced on the spot, so "SaveState" must already be registered
  // under exactly this spelling.
  registry.Register<SaveManager>("SaveManager")
      .Record("state", &SaveManager::state, *registry.FindRecord("SaveState"))
      .Operation("Load", &SaveManager::Load)
      .Operation("Save", &SaveManager::Save)
      .Operation("UnlockLevel", &SaveManager::UnlockLevel)
      .Operation("isLevelUnlocked", &SaveManager::isLevelUnlocked)
      .Operation("isWeaponOwned", &SaveManager::isWeaponOwned)
      .Operation("BuyWeapon", &SaveManager::BuyWeapon)
      .Operation("UnlockAllLevels", &SaveManager::UnlockAllLevels)
      .Operation("UnlockWeapon", &SaveManager::UnlockWeapon)
      .Operation("ResetSave", &SaveManager::ResetSave)
      .Operation("AddGold", &SaveManager::AddGold);
  // playSound is registered as a field, while the two Play operations are callable by name.
  registry.Register<SoundManager>("SoundManager")
      .Field("_sound", &SoundManager::_sound)
      .Field("buttonClick", &SoundManager::buttonClick)
      .Field("FireShot", &SoundManager::FireShot)
      .Field("playSound", &SoundManager::playSound)
      .Operation("PlayButtonSound", &SoundManager::PlayButtonSound)
      .Operation("PlayFireSound", &SoundManager::PlayFireSound);
  // minimumLogoTime belongs to the class, not to an instance, so a getter that ignores its
  // argument supplies it as text.
  registry.Register<Preloader>("Preloader")
      .Field("fadeGroup", &Preloader::fadeGroup)
      .Property("minimumLogoTime",
                [](const Preloader&) { return engine::FloatText(Preloader::minimumLogoTime); });
}
