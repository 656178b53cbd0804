// The save manager against a real preference store: first start, loading stored texts (unreadable ones kept
// aside, each under its own key, and never replaced before they are kept), bit sets, purchases, what saves
// and what does not, the U key and the per-frame sound volume (NaN included).
#include "core/save_manager.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "core/core_types.h"
#include "core/helper.h"
#include "core/sound_manager.h"
#include "platform/backend/null_backend.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "tests/core/save_record_testing.h"
#include "tests/engine/file_size_limit.h"

namespace {

// Read as a bit set, this is bit 31 alone, the value a signed field holds when only its top bit is
// set.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Starts from a new record, so a caller names just the fields that differ from the defaults.
SaveState With(const std::function<void(SaveState&)>& change) {
  SaveState state;
  change(state);
  return state;
}

// Every field except isTutorialWatched differs from its new-record value, so a field lost on the
// way through the store shows up in a comparison. 0.4f and 0.6f have no exact binary form, which
// also checks that the text brings back the same float bits.
SaveState Played() {
  return With([](SaveState& s) {
    s.gold = 2350;
    s.levelUnlocked = 0x7;
    s.weaponOwned = 0x3;
    s.currentWeapon = 1;
    s.currentMap = 1;
    s.mouseSensitivity = 3.5f;
    s.currentLevel = 2;
    s.oneTime = false;
    s.quality = 2.0f;
    s.musicLevel = 0.4f;
    s.soundLevel = 0.6f;
  });
}

// Each test gets its own engine with an empty preference store. The manager is not created here,
// so a test can look at or prepare the store first; loading happens while the component is added.
class SaveManagerTest : public testing::Test {
 protected:
  SaveManagerTest() {
    engine::Log::SetEchoToStderr(false);
    engine::Log::Clear();
    RegisterCoreTypes(engine_.registry());
  }
  ~SaveManagerTest() override { engine::Log::SetEchoToStderr(true); }

  // The component belongs to its game object in engine_, so the reference is good only while that
  // object lives. A second call makes a second manager on a second object.
  SaveManager& CreateManager() {
    return *engine_.CreateGameObject("SaveManager").AddComponent<SaveManager>();
  }
  // Reads the store and not the manager's record, which lets tests tell a change in memory from a
  // saved one.
  std::string Stored() { return engine_.prefs().GetString("save"); }

  engine::Engine engine_;
};

// No frame runs in this test, so the stored text, the Instance and the survival flag must all be
// in place when AddComponent returns.
TEST_F(SaveManagerTest, FirstStartStoresTheNewRecordAtOnce) {
  ASSERT_FALSE(engine_.prefs().HasKey("save")) << "a fresh store";
  SaveManager& manager = CreateManager();
  EXPECT_EQ(Stored(), kFirstStartText) << "the new record is stored during creation";
  EXPECT_EQ(SaveManager::Instance.get(), &manager) << "creation registers the manager";
  EXPECT_TRUE(manager.gameObject().survivesSceneChanges()) << "the manager's object outlives scene changes";
  EXPECT_FALSE(engine_.prefs().HasKey("save.damaged")) << "nothing was damaged";
}

// A readable text is loaded and left as it is, byte for byte. An unreadable one is copied to
// save.damaged, a new record takes its place under save, and one line is logged.
TEST(SaveManagerLoad, StoredTextsGiveTheirRecordOrANewOneWithTheTextKeptAside) {
  engine::Log::SetEchoToStderr(false);
  const std::string played = Helper::Serialize(Played());
  struct Case {
    const char* label;
    std::string stored;
    SaveState expected;
    bool damaged;
  };
  // Elements may come in any order, unknown ones are skipped, and missing ones keep their
  // new-record value: the second row ends with mouseSensitivity 2. One bad value rejects the whole
  // text, as with 2147483648, which is one more than an int32 holds. The truncated row loses 20
  // characters, more than the 12 of the closing root tag, so the root stays open.
  const Case cases[] = {
      {"played record", played, Played(), false},
      {"reordered, extra element, no mouseSensitivity",
       "<SaveState><soundLevel>0.5</soundLevel><extra>x</extra><gold>30</gold></SaveState>",
       With([](SaveState& s) {
         s.soundLevel = 0.5f;
         s.gold = 30;
       }),
       false},
      {"booleans as 1 and 0, padded",
       "<SaveState><oneTime> 0 </oneTime><isTutorialWatched>1</isTutorialWatched></SaveState>",
       With([](SaveState& s) {
         s.oneTime = false;
         s.isTutorialWatched = true;
       }),
       false},
      {"truncated", played.substr(0, played.size() - 20), SaveState{}, true},
      {"another root", "<SaveData><gold>100</gold></SaveData>", SaveState{}, true},
      {"root in a namespace", "<SaveState xmlns=\"urn:x\"><gold>100</gold></SaveState>", SaveState{}, true},
      {"gold past 32 bits", "<SaveState><gold>2147483648</gold></SaveState>", SaveState{}, true},
      {"empty text", "", SaveState{}, true},
      {"not XML at all", "{\"gold\": 100}", SaveState{}, true},
  };
  for (const Case& c : cases) {
    // A fresh engine per row, because a save.damaged left by an earlier row would send the next
    // unreadable text to another key.
    engine::Engine engine;
    RegisterCoreTypes(engine.registry());
    // The text has to be stored before the component is added, since that is when it is read.
    engine.prefs().SetString("save", c.stored);
    engine::Log::Clear();
    SaveManager& manager = *engine.CreateGameObject("SaveManager").AddComponent<SaveManager>();
    ExpectSameRecord(manager.state, c.expected, c.label);
    const auto lines = engine::Log::TakeTexts();
    if (c.damaged) {
      EXPECT_EQ(engine.prefs().GetString("save.damaged"), c.stored)
          << c.label << ": the player's text is kept";
      EXPECT_EQ(engine.prefs().GetString("save"), kFirstStartText) << c.label << ": a new record is stored";
      EXPECT_EQ(lines.size(), 1u) << c.label << ": one log line";
    } else {
      EXPECT_EQ(engine.prefs().GetString("save"), c.stored) << c.label << ": loading does not rewrite";
      EXPECT_FALSE(engine.prefs().HasKey("save.damaged")) << c.label;
      EXPECT_TRUE(lines.empty()) << c.label << ": nothing logged";
    }
  }
  engine::Log::SetEchoToStderr(true);
}

// Matches part anywhere within a line, so tests fix a phrase and not the whole message. An empty
// list gives false.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// While the copy cannot be written, the manager plays on a new record in memory and holds back
// everything that would change the save key: creation, Save and ResetSave. The first Save with
// room again makes the copy and then stores the record.
TEST(SaveManagerLoad, UnreadableTextStaysUnderSaveUntilItsCopyIsKept) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  RegisterCoreTypes(engine.registry());
  // 64 KiB plus 13 characters, against the 16 KiB of growth allowed below. The copy cannot fit but
  // a new record could, so an unchanged save key shows that the manager held the write back, not
  // that the write failed.
  const std::string unreadable = "not a record " + std::string(size_t{64} * 1024, 'x');
  ASSERT_TRUE(engine.prefs().SetString("save", unreadable));
  // The store's write-ahead log, which lies beside the store file. New writes make it grow, so the
  // limit is set from its present size.
  const std::filesystem::path wal = engine.prefs().file().string() + "-wal";
  engine::Log::Clear();
  SaveManager* manager = nullptr;
  {
    // Room for a new record's few pages, not for a copy of the text.
    FileSizeLimit fullDisk(std::filesystem::file_size(wal) + 16 * 1024);
    manager = engine.CreateGameObject("SaveManager").AddComponent<SaveManager>();
    ExpectSameRecord(manager->state, SaveState{}, "the game runs on a new record");
    EXPECT_EQ(engine.prefs().GetString("save"), unreadable) << "the stored text stays where it is";
    EXPECT_FALSE(engine.prefs().HasKey("save.damaged"));
    auto lines = engine::Log::TakeTexts();
    // The comma matters: the failure message also contains "kept under save.damaged", and without
    // the comma this search would match it.
    EXPECT_FALSE(AnyContains(lines, "kept under save.damaged,")) << "the log claims no copy";
    EXPECT_TRUE(AnyContains(lines, "could not be kept under save.damaged")) << "and says what happened";

    // This change survives the refused Save and the ResetSave in memory, and is the 500 read back
    // from the store at the end.
    manager->state.gold = 500;
    manager->Save();
    EXPECT_EQ(engine.prefs().GetString("save"), unreadable) << "a later Save does not replace it either";
    manager->ResetSave();
    EXPECT_EQ(engine.prefs().GetString("save"), unreadable) << "nor does a reset delete it";
    engine::Log::Clear();
  }
  // The file size limit ended with the block above, so this Save can write both texts.
  manager->Save();  // room again
  EXPECT_EQ(engine.prefs().GetString("save.damaged"), unreadable) << "first the text is kept";
  const auto stored = Helper::Deserialize(engine.prefs().GetString("save"));
  ASSERT_TRUE(stored) << "then the record is saved";
  EXPECT_EQ(stored->gold, 500);
  EXPECT_TRUE(AnyContains(engine::Log::TakeTexts(), "now kept under save.damaged"));
  engine::Log::SetEchoToStderr(true);
}

// Three engines open the same folder one after another, each finding a new unreadable text. The
// copies go to save.damaged, then .2, then .3, as the earlier keys are already taken.
TEST(SaveManagerLoad, EachUnreadableTextIsKeptUnderItsOwnKey) {
  engine::Log::SetEchoToStderr(false);
  // mkdtemp overwrites the six X characters in place, so the path must be a writable string;
  // afterwards it names the new folder.
  std::string pattern = (std::filesystem::temp_directory_path() / "save_manager_test.XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path folder = pattern;
  const char* keys[] = {"save.damaged", "save.damaged.2", "save.damaged.3"};
  for (int start = 0; start < 3; ++start) {
    engine::EngineOptions options;
    options.dataDir = folder;
    // Lives for one pass of the loop, so its store is closed before the next start opens it and
    // before the folder is removed.
    engine::Engine engine(std::move(options));
    RegisterCoreTypes(engine.registry());
    // "lost 0" is no number, which makes the text unreadable, and the digit tells the three texts
    // apart.
    const std::string text = "<SaveState><gold>lost " + std::to_string(start) + "</gold></SaveState>";
    engine.prefs().SetString("save", text);
    engine::Log::Clear();
    engine.CreateGameObject("SaveManager").AddComponent<SaveManager>();
    // Earlier keys are read again on each start, so a later copy that replaced one would be
    // caught: the third start checks all three.
    for (int earlier = 0; earlier <= start; ++earlier) {
      EXPECT_EQ(engine.prefs().GetString(keys[earlier]),
                "<SaveState><gold>lost " + std::to_string(earlier) + "</gold></SaveState>")
          << "start " << start << ": " << keys[earlier] << " keeps its own text";
    }
    EXPECT_FALSE(engine.prefs().HasKey(keys[start] + std::string(".x"))) << "no stray key";
    EXPECT_EQ(engine.prefs().GetString("save"), kFirstStartText) << "start " << start;
    // The comma ends the key name; without it "kept under save.damaged" would also match a line
    // about save.damaged.2.
    EXPECT_TRUE(AnyContains(engine::Log::TakeTexts(), std::string("kept under ") + keys[start] + ","))
        << "start " << start << ": the log names the key";
  }
  std::filesystem::remove_all(folder);
  engine::Log::SetEchoToStderr(true);
}

// The bit is 1 shifted by index & 31, for setting and testing alike. 33 gives bit 1, so 0x2; -1
// gives bit 31, so kMin; -32 gives bit 0. No index is refused, so a caller's out-of-range index
// lands on some real level or weapon.
TEST_F(SaveManagerTest, BitIndexesCountOnlyTheirFiveLowBits) {
  struct Case {
    int index;
    std::int32_t bits;
  };
  const Case cases[] = {{0, 0x1}, {5, 0x20}, {31, kMin}, {32, 0x1}, {33, 0x2}, {-1, kMin}, {-32, 0x1}};
  SaveManager& manager = CreateManager();
  for (const Case& c : cases) {
    // Back to a new record, so the expected set holds this row's bit alone.
    manager.state = SaveState{};
    manager.UnlockLevel(c.index);
    EXPECT_EQ(manager.state.levelUnlocked, c.bits) << "UnlockLevel(" << c.index << ")";
    // UnlockLevel saves by itself, so the text is read back with no Save in between.
    EXPECT_EQ(Helper::Deserialize(Stored())->levelUnlocked, c.bits) << "UnlockLevel(" << c.index << ") saves";
    manager.UnlockWeapon(c.index);
    EXPECT_EQ(manager.state.weaponOwned, c.bits) << "UnlockWeapon(" << c.index << ")";

    manager.state.levelUnlocked = manager.state.weaponOwned = c.bits;
    EXPECT_TRUE(manager.isLevelUnlocked(c.index)) << "isLevelUnlocked(" << c.index << ")";
    EXPECT_TRUE(manager.isWeaponOwned(c.index)) << "isWeaponOwned(" << c.index << ")";
    // The complement sets the other 31 bits. Together with the check above, this shows that the
    // answer depends on the one bit and not on the set being nonzero.
    manager.state.levelUnlocked = manager.state.weaponOwned = ~c.bits;
    EXPECT_FALSE(manager.isLevelUnlocked(c.index))
        << "isLevelUnlocked(" << c.index << ") with only other bits";
    EXPECT_FALSE(manager.isWeaponOwned(c.index)) << "isWeaponOwned(" << c.index << ") with only other bits";
  }
}

// A purchase needs gold >= cost; it then subtracts the cost, sets the weapon's bit and saves. A
// refusal returns false and touches neither record nor store.
TEST_F(SaveManagerTest, BuyWeaponPaysWhenGoldSufficesAndOtherwiseChangesNothing) {
  struct Case {
    const char* label;
    std::int32_t gold;
    std::int32_t owned;
    int index, cost;
    bool bought;
    std::int32_t goldAfter, ownedAfter;
  };
  // Owning the weapon does not stop the charge: 1500 - 1000 leaves 500 and the set stays 0x4. A
  // negative cost adds gold, and kMax + 10 stops at kMax instead of wrapping.
  const Case cases[] = {
      {"exact price", 1000, 0, 2, 1000, true, 0, 0x4},
      {"one below the price", 999, 0, 2, 1000, false, 999, 0},
      {"free weapon with no gold", 0, 0, 0, 0, true, 0, 0x1},
      {"owned weapon charges again", 1500, 0x4, 2, 1000, true, 500, 0x4},
      {"negative cost from the top", kMax, 0, 1, -10, true, kMax, 0x2},
  };
  SaveManager& manager = CreateManager();
  for (const Case& c : cases) {
    manager.state = SaveState{};
    manager.state.gold = c.gold;
    manager.state.weaponOwned = c.owned;
    // Brings the store level with the record first, so a difference found afterwards comes from
    // the purchase.
    manager.Save();
    const std::string before = Stored();
    EXPECT_EQ(manager.BuyWeapon(c.index, c.cost), c.bought) << c.label;
    EXPECT_EQ(manager.state.gold, c.goldAfter) << c.label;
    EXPECT_EQ(manager.state.weaponOwned, c.ownedAfter) << c.label;
    if (c.bought) {
      const auto stored = Helper::Deserialize(Stored());
      ASSERT_TRUE(stored) << c.label;
      EXPECT_EQ(stored->gold, c.goldAfter) << c.label << ": the purchase is saved";
      EXPECT_EQ(stored->weaponOwned, c.ownedAfter) << c.label << ": the purchase is saved";
    } else {
      EXPECT_EQ(Stored(), before) << c.label << ": the store is untouched";
    }
  }
}

// Unlike UnlockLevel and BuyWeapon, UnlockWeapon changes only the record in memory. Code that
// grants a weapon this way has to call Save, or the weapon is gone on the next start.
TEST_F(SaveManagerTest, UnlockWeaponWaitsForTheNextSave) {
  SaveManager& manager = CreateManager();
  manager.UnlockWeapon(3);
  EXPECT_EQ(Stored(), kFirstStartText) << "UnlockWeapon alone leaves the store as it was";
  manager.Save();
  EXPECT_EQ(Helper::Deserialize(Stored())->weaponOwned, 0x8) << "the next Save carries the weapon";
}

// ResetSave works on the store alone. The old record stays in memory, so whichever Save comes next
// writes it back whole, here with only soundLevel changed.
TEST_F(SaveManagerTest, ResetSaveDeletesTheKeyUntilTheNextSave) {
  SaveManager& manager = CreateManager();
  manager.state = Played();
  manager.Save();
  manager.ResetSave();
  EXPECT_FALSE(engine_.prefs().HasKey("save")) << "ResetSave deletes the key";
  ExpectSameRecord(manager.state, Played(), "the record in memory stays");

  manager.state.soundLevel = 0.25f;  // a settings change, which saves
  manager.Save();
  ASSERT_TRUE(engine_.prefs().HasKey("save")) << "the settings save writes the key back";
  SaveState expected = Played();
  expected.soundLevel = 0.25f;
  ExpectSameRecord(*Helper::Deserialize(Stored()), expected, "stored after the settings save");
}

// The sum is held within the int32 range at both ends: kMax - 10 + 100 gives kMax, and kMin + 1 -
// 10 gives kMin. A negative amount takes gold away and may leave the total below zero.
TEST_F(SaveManagerTest, GoldAdditionsStopAtTheLimitsAndDoNotSave) {
  struct Case {
    std::int32_t gold;
    int amount;
    std::int32_t after;
  };
  const Case cases[] = {{100, 500, 600}, {kMax - 10, 100, kMax}, {kMax, 500, kMax}, {kMax, kMax, kMax},
                        {-5, 5, 0},      {kMin + 1, -10, kMin}};
  SaveManager& manager = CreateManager();
  for (const Case& c : cases) {
    manager.state.gold = c.gold;
    manager.AddGold(c.amount);
    EXPECT_EQ(manager.state.gold, c.after) << c.gold << " + " << c.amount;
  }
  EXPECT_EQ(Stored(), kFirstStartText) << "gold additions wait for the next save";
}

// The first manager's 777 gold and weapon 1 were never saved, so the second one reads the
// first-start text and begins with neither. Instance moves to the newer manager, while the older
// one lives on unregistered.
TEST_F(SaveManagerTest, NewerManagerBecomesTheInstanceAndReloadsTheStore) {
  SaveManager& first = CreateManager();
  first.state.gold = 777;  // not saved
  first.UnlockWeapon(1);
  SaveManager& second = CreateManager();
  EXPECT_EQ(SaveManager::Instance.get(), &second) << "the newer manager is registered";
  ExpectSameRecord(second.state, SaveState{}, "the newer manager reads the store");
  // A frame passes so that a removal waiting for the frame's end would have happened before the
  // check.
  engine_.Frame(1.0 / 60);
  EXPECT_TRUE(engine::Handle<SaveManager>(&first)) << "no manager destroys another";
}

// A start-up scene with both managers, and two other scenes to move between.
class SaveManagerSceneTest : public SaveManagerTest {
 protected:
  // LoadNow builds the scene at once, where LoadScene waits for the next frame. Both Instance
  // pointers are therefore set before a test body runs.
  SaveManagerSceneTest() {
    auto& scenes = engine_.scenes();
    scenes.AddSceneText("Boot", R"({"objects": [
      {"name": "SaveManager", "components": [{"type": "SaveManager"}]},
      {"name": "SoundManager", "components": [{"type": "AudioSource", "clip": "sounds/mission_loop.wav"},
        {"type": "SoundManager", "_sound": "SoundManager", "buttonClick": "sounds/click.wav",
         "FireShot": "sounds/shot.wav"}]}]})");
    scenes.AddSceneText("MainMenu", R"({"objects": [{"name": "Menu"}]})");
    scenes.AddSceneText("GamePlay", R"({"objects": [{"name": "Mission"}]})");
    EXPECT_TRUE(scenes.LoadNow("Boot"));
    EXPECT_TRUE(scenes.lastProblems().empty()) << "the fixture scene builds cleanly";
  }
  // LoadScene only makes the request; the frame after it opens the scene. A failed ASSERT leaves
  // just this helper, so the calling test goes on.
  void LoadAndRun(const std::string& scene) {
    engine_.scenes().LoadScene(scene);
    engine_.Frame(1.0 / 60);
    ASSERT_EQ(engine_.scenes().GetActiveScene().name, scene);
  }
  engine::AudioSource& Source() { return *SoundManager::Instance->_sound; }
};

TEST_F(SaveManagerSceneTest, KeyUUnlocksMissionsZeroToFifteenInAnyScene) {
  for (const char* scene : {"MainMenu", "GamePlay"}) {
    LoadAndRun(scene);
    // The upper half has bit 31 set, making the value negative, and the lower half already has bit
    // 8. Adding 0xFFFF must give 0xA5A5FFFF, so neither the sign nor a level already unlocked
    // disturbs the result.
    SaveManager::Instance->state.levelUnlocked = static_cast<std::int32_t>(0xA5A50100u);
    // The key goes in before the frame that is to see it.
    engine_.input().InjectKeyDown(engine::KeyCode::U);
    engine_.Frame(1.0 / 60);
    EXPECT_EQ(static_cast<std::uint32_t>(SaveManager::Instance->state.levelUnlocked), 0xA5A5FFFFu)
        << scene << ": bits 0 to 15 set, 16 to 31 as they were";
    EXPECT_EQ(static_cast<std::uint32_t>(Helper::Deserialize(Stored())->levelUnlocked), 0xA5A5FFFFu)
        << scene << ": and saved";
    engine_.Frame(1.0 / 60);
  }
}

// The record's soundLevel is the source of truth: every frame puts it on the audio source. Code
// that wants a lasting volume has to change the record, as a value set on the source is gone one
// frame later.
TEST_F(SaveManagerSceneTest, StoredSoundLevelReplacesAnyOtherVolumeNextFrame) {
  SaveManager::Instance->state.soundLevel = 0.25f;
  engine_.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(Source().volume(), 0.25f) << "the stored level is applied";
  for (const char* scene : {"GamePlay", "MainMenu"}) {
    LoadAndRun(scene);
    Source().set_volume(0.9f);  // a slider or any other code
    engine_.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(Source().volume(), 0.25f) << scene << ": the change lasts one frame only";
  }
}

// NaN never equals itself, so a plain "has it changed" comparison would report a new volume every
// frame. Replacing it with 1 keeps the volume steady, which the 600 frames below check.
TEST_F(SaveManagerSceneTest, StoredSoundLevelOfNaNPlaysAtTheDefaultAndRecordsNoChangePerFrame) {
  SaveManager::Instance->state.soundLevel = std::nanf("");
  engine_.Frame(1.0 / 60);
  EXPECT_EQ(Source().volume(), 1) << "NaN counts as the new-record level, 1";
  LoadAndRun("GamePlay");  // the loop sounds now
  // An engine built with default options runs on the null backend; this cast depends on that.
  auto& backend = static_cast<backend::NullBackend&>(engine_.backend());
  // Dropped events are added in, so the total still grows when an event is not kept in the list.
  const size_t recorded = backend.soundEvents.size() + backend.droppedSoundEvents;
  for (int frame = 0; frame < 600; ++frame) engine_.Frame(1.0 / 60);
  EXPECT_EQ(backend.soundEvents.size() + backend.droppedSoundEvents, recorded)
      << "the same level every frame is no change";
  for (const auto& [id, voice] : backend.voices()) EXPECT_EQ(voice.volume, 1) << voice.clip;
}

}  // namespace
