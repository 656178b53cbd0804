// The typical road as a table of steps over the scenario driver, so the demo taps the same controls a
// scenario does.
#include "app/demo.h"

#include <stdlib.h>

#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "app/game.h"
#include "platform/engine/engine.h"

namespace app {
namespace {

// Menu controls, as docs/SCENES.md lays them out.
constexpr const char* kPlay = "tap Canvas/MainMenuPanel/PlayButton";
constexpr const char* kPlus = "tap Canvas/SelectionPanel/TabBar/Gold/PlusButton";
constexpr const char* kWeapon1 = "tap Canvas/SelectionPanel/WeaponSelectionPanel/WeaponList/Weapon1";
constexpr const char* kPurchase = "tap Canvas/SelectionPanel/WeaponSelectionPanel/PurchaseButton";
constexpr const char* kMissionTab = "tap Canvas/SelectionPanel/TabBar/MissionTab";
constexpr const char* kMission0 = "tap Canvas/SelectionPanel/MapSelectionPanel/MissionList/Mission0";
constexpr const char* kStart = "tap Canvas/SelectionPanel/MapSelectionPanel/StartButton";
// Mission controls.
constexpr const char* kTutorialNext = "tap Canvas/TutorialPanel/NextButton";
constexpr const char* kMultiplier = "tap Canvas/GameWinPanel/MultiplierButton";
constexpr const char* kHome = "tap Canvas/GameWinPanel/HomeButton";

// Checks the live change first, then that the save holds the same amount. Going from 0 to 400 with
// 500 expected gives "gold went from 0 to 400, expected +500"; the plus is added by hand because
// to_string writes a sign only for negative numbers. An empty result means both hold.
std::string GoldChange(const DemoSnapshot& before, const DemoSnapshot& after, long expected) {
  if (after.gold - before.gold != expected) {
    return "gold went from " + std::to_string(before.gold) + " to " + std::to_string(after.gold) +
           ", expected " + (expected >= 0 ? "+" : "") + std::to_string(expected);
  }
  if (after.storedGold != after.gold) return "gold " + std::to_string(after.gold) + " is not in the save";
  return {};
}

// One scenario for the whole road, so the start-up scene opens once; each batch of lines reports what it
// printed, or its error.
struct Outcome {
  std::string printed;
  std::string error;
};

// Joins a batch of commands into one script text and runs it on the shared scenario, so whatever
// one batch did to the game is still there for the next. Callers test the error first and use the
// printed text only when it is empty.
class Driver {
 public:
  Driver(engine::Engine& engine, ScenarioHooks hooks, double dt)
      : scenario_(engine, dt, std::move(hooks), out_) {}
  Outcome Run(const std::vector<std::string>& lines) {
    // The scenario keeps writing to this one stream, so it is emptied first; otherwise a batch
    // would also report the lines of those before it.
    out_.str("");
    std::string script;
    for (const auto& line : lines) script += line + "\n";
    std::istringstream in(script);
    std::ostringstream err;
    bool ok = scenario_.Run(in, "demo", err);
    std::string error = err.str();
    while (!error.empty() && error.back() == '\n') error.pop_back();
    // Error text is passed on only when the run failed, so anything a successful run wrote there
    // does not count as a failure.
    return {out_.str(), ok ? std::string() : error};
  }

 private:
  // Declared before the scenario, which is given a reference to it on construction and must be
  // destroyed first.
  std::ostringstream out_;
  Scenario scenario_;
};

// The value after " = " of the one line printed, or "" when there is none.
std::string Value(const std::string& printed) {
  // Cuts at the first " = " and drops trailing newlines: "SaveManager.state.gold = 500" gives
  // "500".
  size_t eq = printed.find(" = ");
  if (eq == std::string::npos) return {};
  std::string value = printed.substr(eq + 3);
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

// Finds the first pair of plain tags by text search, with no XML parsing, so a tag with attributes
// is not found. For "<gold>500</gold>" the opening is at 0, the value starts at 0 + 4 + 2 = 6, the
// closing tag is at 9, and the three characters between are returned. "?" stands for a missing
// tag.
std::string Tag(const std::string& xml, const std::string& tag) {
  size_t open = xml.find("<" + tag + ">");
  if (open == std::string::npos) return "?";
  open += tag.size() + 2;
  size_t close = xml.find("</" + tag + ">", open);
  return close == std::string::npos ? "?" : xml.substr(open, close - open);
}

// Reads the game through two print commands and taps nothing. The live gold and the save are read
// separately, so a change that never reached the store can be told from one that did.
DemoSnapshot Snapshot(Driver& driver) {
  DemoSnapshot snap;
  auto gold = driver.Run({"print SaveManager.state.gold"});
  // strtol turns text without a number into 0, so -1 is kept for a command that failed.
  snap.gold = gold.error.empty() ? std::strtol(Value(gold.printed).c_str(), nullptr, 10) : -1;
  auto save = driver.Run({"print save"});
  if (!save.error.empty()) {
    // storedGold keeps its -1 here, so a step that checks a gold change fails when nothing is
    // stored.
    snap.stored = "nothing stored";
    return snap;
  }
  const std::string& xml = save.printed;
  // A save without the tag gives "?", which reads as 0.
  snap.storedGold = std::strtol(Tag(xml, "gold").c_str(), nullptr, 10);
  snap.stored = "gold " + Tag(xml, "gold") + ", missions " + Tag(xml, "levelUnlocked") + ", weapons " +
                Tag(xml, "weaponOwned") + ", weapon " + Tag(xml, "currentWeapon") + ", mission " +
                Tag(xml, "currentLevel");
  return snap;
}

// Empty when the step did what it should.
std::string RunStep(Driver& driver, const DemoStep& step, const DemoSnapshot& before, DemoSnapshot& after) {
  // All commands of the step run before the first expectation is read, so the expected lines
  // describe the state the step ends in.
  Outcome run = driver.Run(step.commands);
  if (!run.error.empty()) return run.error;
  for (const auto& [command, line] : step.expect) {
    Outcome printed = driver.Run({command});
    if (!printed.error.empty()) return printed.error;
    // Only the first printed line is compared. Without a newline, find returns npos and substr
    // keeps the whole text.
    std::string got = printed.printed.substr(0, printed.printed.find('\n'));
    if (got != line) return "expected \"" + line + "\", got \"" + got + "\"";
  }
  // Reached only once every expectation held; on an earlier return the caller's `after` keeps the
  // values it came with.
  after = Snapshot(driver);
  // A step without a check makes no claim about gold or the save.
  return step.check ? step.check(before, after) : std::string();
}

}  // namespace

const std::vector<DemoStep>& TypicalRoad() {
  // The steps form a chain: each begins in the scene and with the gold the one before left, so
  // none can be moved or dropped alone. The gold goes +500, -500, +300 and +300, a net gain of
  // 600. The plus bonus must also leave the text at exactly "500", so the road counts on a store
  // that starts without gold.
  static const std::vector<DemoStep> road = {
      {"Play",
       {"until-scene MainMenu 1200", kPlay, "frames 1"},
       {{"print active Canvas/SelectionPanel", "active Canvas/SelectionPanel true"}},
       nullptr},
      {"the plus bonus",
       {kPlus, "frames 1"},
       {{"print text Canvas/SelectionPanel/TabBar/Gold/GoldText",
         "text Canvas/SelectionPanel/TabBar/Gold/GoldText = \"500\""}},
       [](const DemoSnapshot& b, const DemoSnapshot& a) { return GoldChange(b, a, 500); }},
      {"buy weapon 1",
       {kWeapon1, kPurchase, "frames 1"},
       {{"print text Canvas/SelectionPanel/WeaponSelectionPanel/StatusText",
         "text Canvas/SelectionPanel/WeaponSelectionPanel/StatusText = \"Successfully Purchased!\""},
        {"call SaveManager.isWeaponOwned 1", "SaveManager.isWeaponOwned = true"}},
       [](const DemoSnapshot& b, const DemoSnapshot& a) { return GoldChange(b, a, -500); }},
      {"mission 0",
       {kMissionTab, kMission0, kStart, "until-scene GamePlay 600", "frames 2"},
       {{"print scene", "scene GamePlay"},
        {"print SaveManager.state.currentLevel", "SaveManager.state.currentLevel = 0"},
        {"print timescale", "timescale 0"}},
       nullptr},
      {"the tutorial",
       // Three pages, and Next on the last one closes the panel.
       {"repeat 4 " + std::string(kTutorialNext), "frames 1"},
       {{"print active Canvas/TutorialPanel", "active Canvas/TutorialPanel false"},
        {"print timescale", "timescale 1"}},
       nullptr},
      {"every NPC",
       {"kill-npcs player", "frames 2"},
       {{"print GameManager.enemyKilled", "GameManager.enemyKilled = 3"},
        {"print GameManager.isGameWin", "GameManager.isGameWin = false"}},
       nullptr},
      {"the document",
       {"call DocumentPickUp.PickUpItem", "frames 1"},
       {{"print ObjectiveManager.isPickedUp", "ObjectiveManager.isPickedUp = true"},
        {"print GameManager.isGameWin", "GameManager.isGameWin = true"},
        {"call SaveManager.isLevelUnlocked 1", "SaveManager.isLevelUnlocked = true"}},
       // The win pays 100 a kill into the save at once.
       [](const DemoSnapshot& b, const DemoSnapshot& a) { return GoldChange(b, a, 300); }},
      {"the win",
       {"seconds 1.2"},
       {{"print active Canvas/GameWinPanel", "active Canvas/GameWinPanel true"},
        {"print timescale", "timescale 0"}},
       nullptr},
      {"the multiplier",
       {kMultiplier, "frames 2"},
       {{"print timescale", "timescale 1"}},
       [](const DemoSnapshot& b, const DemoSnapshot& a) { return GoldChange(b, a, 300); }},
      {"Home",
       {kHome, "until-scene MainMenu 600", "frames 1"},
       {{"print scene", "scene MainMenu"}, {"print timescale", "timescale 1"}},
       nullptr},
  };
  return road;
}

int RunDemoSteps(engine::Engine& engine, ScenarioHooks hooks, double dt, const std::vector<DemoStep>& steps,
                 std::ostream& out) {
  Driver driver(engine, std::move(hooks), dt);
  // Taken before any step has run, when there may be no save manager yet and the gold reads -1.
  // The first step of the typical road has no check, so this reading is not compared there; the
  // snapshot after it becomes the base for the next.
  DemoSnapshot before = Snapshot(driver);
  int failures = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const DemoStep& step = steps[i];
    // std::right at the end undoes std::left, or the next step's number would be padded on the
    // wrong side.
    out << "step " << std::setw(2) << i + 1 << "  " << std::left << std::setw(16) << step.name << std::right;
    // Starts from the last good values, so a step that fails early, or is not run, still prints
    // them.
    DemoSnapshot after = before;
    // After a failure the remaining steps are not run but still get a line each, so the output
    // always has one line per step. They add to `failures` as well, which is therefore tested only
    // for zero and is no count of the steps that really went wrong.
    std::string problem = failures ? "not run: an earlier step failed" : RunStep(driver, step, before, after);
    if (problem.empty()) {
      out << "ok      gold " << after.gold << " | saved: " << after.stored << "\n";
      // The next step measures its gold change from here, so a change is counted in one step only.
      before = after;
    } else {
      ++failures;
      out << "FAILED  " << problem << " | gold " << after.gold << " | saved: " << after.stored << "\n";
    }
  }
  out << (failures ? "demo failed" : "demo finished") << " in scene " << engine.scenes().GetActiveScene().name
      << "\n";
  return failures ? 1 : 0;
}

int RunDemo(const Options& options, std::ostream& out) {
  if (!options.dataDir.empty()) {
    std::string error;
    auto game = Game::Create(options, error);
    if (!game) {
      out << "demo: " << error << "\n";
      return 1;
    }
    out << "demo on " << options.dataDir.string() << "\n";
    return RunDemoSteps(game->engine(), game->hooks(), options.dt, TypicalRoad(), out);
  }
  // A fresh data folder, so the road starts as a first start does.
  std::string pattern = (std::filesystem::temp_directory_path() / "dossier-demo-XXXXXX").string();
  // mkdtemp replaces the six X characters in place and creates the folder, so `pattern` must be
  // writable and holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    out << "demo: cannot make a data folder under " << std::filesystem::temp_directory_path().string()
        << "\n";
    return 1;
  }
  std::filesystem::path dataDir = pattern;
  // Stays 1 when the game cannot be created, so that case also reaches the removal below before it
  // returns.
  int status = 1;
  {
    Options fresh = options;
    fresh.dataDir = dataDir;
    // The demo may also be reached without --demo, for example when no window opens. Setting it
    // here makes Game::Create choose the deterministic clock in that case too.
    fresh.demo = true;
    std::string error;
    auto own = Game::Create(fresh, error);
    if (!own) {
      out << "demo: " << error << "\n";
    } else {
      out << "demo on a fresh data folder\n";
      status = RunDemoSteps(own->engine(), own->hooks(), options.dt, TypicalRoad(), out);
    }
  }
  // The game was destroyed with the block above, so nothing of it still uses the folder. A failed
  // removal does not change the demo's result.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  return status;
}

}  // namespace app
