// The one owner of the save record. It loads the record when its object is created, writes it back under
// "save" whenever a changing operation asks, and per frame watches the U key and applies the stored sound
// volume to the shared sound source.
#pragma once

#include <string>

#include "core/save_state.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class SaveManager : public engine::Component {
 public:
  // Preference keys: the record, and where an unreadable stored text is kept instead of being lost.
  static constexpr char kSaveKey[] = "save";
  static constexpr char kDamagedKey[] = "save.damaged";

  // The registered manager; written only by a manager's own creation step, so the newest one wins.
  static engine::Handle<SaveManager> Instance;

  // The live record: the truth from creation on; the store holds it as of the last Save.
  SaveState state;

  // Reads the stored record; without one, or with a text that is not a readable record, starts a new
  // record and stores it at once (an unreadable text is first kept under "save.damaged").
  void Load();
  // Writes all twelve fields under "save"; durable when it returns.
  void Save();

  // Bit i of the sets is addressed by (i AND 31): 32 means bit 0, -1 means bit 31.
  void UnlockLevel(int index);  // saves
  bool isLevelUnlocked(int index) const;
  void UnlockAllLevels();  // missions 0 to 15, one save per mission
  bool isWeaponOwned(int index) const;
  void UnlockWeapon(int index);  // does not save
  // Pays `cost` when gold suffices (gold equal to cost does), owns the weapon and saves; otherwise false and
  // nothing changes.
  bool BuyWeapon(int index, int cost);
  // Deletes "save" from the store; the record in memory stays, and the next Save writes it back.
  void ResetSave();

  // Adds to gold in memory without saving; the balance stops at the 32-bit limits instead of wrapping.
  void AddGold(int amount);

  void Awake() override;
  void Update() override;
};
