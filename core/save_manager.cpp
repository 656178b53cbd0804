// Save manager: record storage, bit sets, purchases and the per-frame step.
#include "core/save_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/helper.h"
#include "core/sound_manager.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"

engine::Handle<SaveManager> SaveManager::Instance;

namespace {

std::uint32_t Mask(int index) { return std::uint32_t{1} << (static_cast<unsigned>(index) & 31u); }

void SetBit(std::int32_t& bits, int index) {
  bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) | Mask(index));
}

bool TestBit(std::int32_t bits, int index) { return (static_cast<std::uint32_t>(bits) & Mask(index)) != 0; }

std::int32_t Saturated(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The first damaged key that holds nothing yet, so no earlier copy is overwritten.
std::string FreeDamagedKey(const engine::Preferences& prefs) {
  std::string key = SaveManager::kDamagedKey;
  for (int n = 2; prefs.HasKey(key); ++n)
    key = std::string(SaveManager::kDamagedKey) + "." + std::to_string(n);
  return key;
}

}  // namespace

void SaveManager::Awake() {
  engine().DontDestroyOnLoad(gameObject());
  Instance = this;
  Load();
}

void SaveManager::Load() {
  auto& prefs = engine().prefs();
  if (!prefs.HasKey(kSaveKey)) {
    state = SaveState{};
    Save();
    return;
  }
  const std::string text = prefs.GetString(kSaveKey);
  if (auto loaded = Helper::Deserialize(text)) {
    state = *loaded;
    return;
  }
  // The player's data, even when unreadable: keep it aside, then every screen still gets a valid record.
  state = SaveState{};
  unkept_ = UnkeptText{FreeDamagedKey(prefs), text};
  const std::string key = unkept_->key;
  if (!KeepUnreadable()) {
    engine::Log::Warning(engine::Log::Format(
        "save: the stored record is not readable ({0} bytes) and could not be kept under {1}; it stays "
        "under save, and the new record lives in memory until it can be kept",
        text.size(), key));
    return;
  }
  engine::Log::Warning(engine::Log::Format(
      "save: the stored record is not readable ({0} bytes); kept under {1}, starting a new record",
      text.size(), key));
  Save();
}

bool SaveManager::KeepUnreadable() {
  if (!unkept_) return true;
  if (!engine().prefs().SetString(unkept_->key, unkept_->text)) return false;
  unkept_.reset();
  return true;
}

void SaveManager::Save() {
  if (unkept_) {
    const std::string key = unkept_->key;
    if (!KeepUnreadable()) return;  // replacing "save" now would lose the player's text
    engine::Log::Warning(engine::Log::Format(
        "save: the unreadable stored record is now kept under {0}; saving the new record", key));
  }
  engine().prefs().SetString(kSaveKey, Helper::Serialize(state));
}

void SaveManager::UnlockLevel(int index) {
  SetBit(state.levelUnlocked, index);
  Save();
}

bool SaveManager::isLevelUnlocked(int index) const { return TestBit(state.levelUnlocked, index); }

void SaveManager::UnlockAllLevels() {
  for (int i = 0; i < 16; ++i) UnlockLevel(i);
}

bool SaveManager::isWeaponOwned(int index) const { return TestBit(state.weaponOwned, index); }

void SaveManager::UnlockWeapon(int index) { SetBit(state.weaponOwned, index); }

bool SaveManager::BuyWeapon(int index, int cost) {
  if (state.gold < cost) return false;
  // Wide arithmetic: a negative cost must not overflow the balance.
  state.gold = Saturated(std::int64_t{state.gold} - cost);
  UnlockWeapon(index);
  Save();
  return true;
}

void SaveManager::ResetSave() {
  // An unreadable text not yet kept is the player's: deleting it is no reset of this record.
  if (!KeepUnreadable()) return;
  engine().prefs().DeleteKey(kSaveKey);
}

void SaveManager::AddGold(int amount) { state.gold = Saturated(std::int64_t{state.gold} + amount); }

void SaveManager::Update() {
  if (engine().input().GetKeyDown(engine::KeyCode::U)) UnlockAllLevels();
  // Every frame, so any other change of the shared source's volume lasts one frame at most.
  SoundManager* sound = SoundManager::Instance.get();
  if (sound != nullptr && sound->_sound) sound->_sound->set_volume(state.soundLevel);
}
