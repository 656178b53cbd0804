// The one owner of the save record. It loads the record when its object is created, writes it back under
// "save" whenever a changing operation asks, and per frame watches the U key and applies the stored sound
// volume to the shared sound source.
#pragma once

#include <optional>
#include <string>

#include "core/save_state.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class SaveManager : public engine::Component {
 public:
  // Preference keys: the record, and where an unreadable stored text is kept instead of being lost: the
  // first under "save.damaged", later ones under "save.damaged.2", "save.damaged.3", ...
  static constexpr char kSaveKey[] = "save";
  static constexpr char kDamagedKey[] = "save.damaged";

  // The registered manager; written only by a manager's own creation step, so the newest one wins.
  static engine::Handle<SaveManager> Instance;

  // The live record: the truth from creation on; the store holds it as of the last Save.
  SaveState state;

  // Reads the stored record; without one, or with a text that is not a readable record, starts a new
  // record and stores it at once. An unreadable text is first kept under the next free damaged key; while
  // that fails (a full disk, a read-only store) the text stays under "save" and the new record lives in
  // memory, each later Save trying to keep the text again first.
  void Load();
  // Writes all twelve fields under "save"; durable when it returns, unless the store cannot be written.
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

 private:
  struct UnkeptText {
    std::string key;  // where it is to be kept
    std::string text;
  };
  // Keeps the unreadable text, if one is waiting; false while it still cannot be kept.
  bool KeepUnreadable();

  // The unreadable stored text while its copy has not been written: "save" must not be replaced until it
  // has.
  std::optional<UnkeptText> unkept_;
};
