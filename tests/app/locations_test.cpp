// Where the game looks for its assets and keeps its data: the order of the places tried, a wrong explicit
// choice reported rather than replaced, and the per-user data folder from the environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "app/asset_location.h"
#include "app/options.h"

namespace {

namespace fs = std::filesystem;

// prefix/bin/dossier with, on demand, prefix/share/dossier/assets, prefix/bin/assets, a source tree and a
// chosen folder, each a real folder with its build list.
class AssetTree {
 public:
  // The process id keeps test programs running at the same time apart. Two trees in one process
  // would share this folder, and the second constructor would wipe the first, so only one may be
  // alive at a time. Only prefix/bin is made here, so a fresh tree has no asset folder at all.
  AssetTree() : root_(fs::temp_directory_path() / ("dossier-assets-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_ / "prefix" / "bin");
  }
  ~AssetTree() { fs::remove_all(root_); }
  // The unnamed stream is closed at the end of its statement, so the build list is on disk before
  // the path is returned.
  fs::path Make(const std::string& relative) {
    fs::create_directories(root_ / relative / "scenes");
    std::ofstream(root_ / relative / "scenes" / "build.json") << R"(["Startup"])";
    return root_ / relative;
  }
  // An empty argument becomes an empty path, which means no explicit choice; it must not be joined
  // to the root, or the tree itself would look chosen. The program file prefix/bin/dossier is
  // never created, since only its location matters to the search.
  app::AssetSearch Search(const std::string& chosen = "") const {
    return {chosen.empty() ? fs::path() : root_ / chosen, root_ / "prefix" / "bin" / "dossier",
            root_ / "source"};
  }
  const fs::path& root() const { return root_; }

 private:
  fs::path root_;
};

TEST(LocateAssets, TriesThePlacesInOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> present;
    std::string chosen;
    std::string expected;  // relative to the tree; "" when none is found
  };
  // Each row leaves out the winner of the row before, so the next place has to be found. In "a
  // wrong choice is not replaced" two good folders exist, yet the result must be empty because the
  // chosen one is missing.
  const Case cases[] = {
      {"installed prefix first",
       {"prefix/share/dossier/assets", "prefix/bin/assets", "source"},
       "",
       "prefix/share/dossier/assets"},
      {"beside the binary next", {"prefix/bin/assets", "source"}, "", "prefix/bin/assets"},
      {"the source tree last", {"source"}, "", "source"},
      {"a chosen folder beats all", {"prefix/share/dossier/assets", "mine"}, "mine", "mine"},
      {"a wrong choice is not replaced", {"prefix/share/dossier/assets", "source"}, "missing", ""},
      {"nowhere", {}, "", ""},
  };
  for (const Case& c : cases) {
    // Built inside the loop so that its destructor clears the folders before the next case reuses
    // the same path.
    AssetTree tree;
    for (const auto& folder : c.present) tree.Make(folder);
    std::string error;
    auto found = app::LocateAssets(tree.Search(c.chosen), error);
    // Finding nothing is only half of the expectation: the message must also mention the option
    // that lets the user name a folder.
    if (c.expected.empty()) {
      EXPECT_FALSE(found) << c.name << ": found " << found.value_or("");
      EXPECT_NE(error.find("--assets-dir"), std::string::npos) << c.name << ": " << error;
    } else {
      // value_or turns a failed search into an empty path, which then shows up as a plain mismatch
      // together with the error text.
      EXPECT_EQ(found.value_or(""), tree.root() / c.expected) << c.name << ": " << error;
    }
  }
}

TEST(LocateAssets, TheErrorNamesEveryFolderTried) {
  AssetTree tree;
  // A folder without the build list, or with a folder in its place, does not count.
  fs::create_directories(tree.root() / "prefix" / "bin" / "assets" / "scenes" / "build.json");
  std::string error;
  EXPECT_FALSE(app::LocateAssets(tree.Search(), error));
  // The candidates come from the same search as the error, so a place added to one but not to the
  // other fails here.
  for (const auto& folder : app::AssetCandidates(tree.Search())) {
    EXPECT_NE(error.find(folder.string()), std::string::npos) << folder << " missing from: " << error;
  }
  // Paths compare by their spelling, so prefix/bin/../share would not equal prefix/share even
  // though both lead to the same folder.
  EXPECT_EQ(app::AssetCandidates(tree.Search()).front(),
            tree.root() / "prefix" / "share" / "dossier" / "assets")
      << "the installed prefix's folder is spelled without ..";
}

// The jar is expected in a java folder next to the assets folder, so the class path is derived
// from the assets path alone. The same call is made before and after the file appears; two bytes
// of content are enough for it to be listed.
TEST(InstalledHostClassPath, TheJarBesideInstalledAssetsOnly) {
  AssetTree tree;
  const auto assets = tree.Make("prefix/share/dossier/assets");
  EXPECT_TRUE(app::InstalledHostClassPath(assets).empty()) << "no jar installed";
  fs::create_directories(assets.parent_path() / "java");
  std::ofstream(assets.parent_path() / "java" / "dossier-host.jar") << "PK";
  EXPECT_EQ(app::InstalledHostClassPath(assets),
            std::vector<std::string>{(assets.parent_path() / "java" / "dossier-host.jar").string()});
}

// Sets variables for one scope and puts the old values back.
class ScopedEnv {
 public:
  // The old value is copied into a string before the change, because setenv may invalidate what
  // getenv returned. Unset is kept as nullopt, distinct from set but empty. The name is stored as
  // a bare pointer, so it must outlive this object; the callers pass literals.
  void Set(const char* name, std::optional<std::string> value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    Apply(name, value);
  }
  ~ScopedEnv() {
    // Newest first, so a name set twice ends with its first value. In the RunningSearch test
    // DOSSIER_ASSETS goes back to "/from/env" and then to what it was before the test.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) Apply(it->first, it->second);
  }

 private:
  static void Apply(const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(DefaultDataDir, FollowsTheXdgRules) {
  struct Case {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path expected;
  };
  // An empty or relative XDG_DATA_HOME counts as unset and falls through to HOME. With neither
  // variable the result is a relative folder, so it depends on the working directory.
  const Case cases[] = {
      {"/x/data", "/home/p", "/x/data/dossier"},
      {std::nullopt, "/home/p", "/home/p/.local/share/dossier"},
      {"", "/home/p", "/home/p/.local/share/dossier"},
      {"relative/data", "/home/p", "/home/p/.local/share/dossier"},
      {std::nullopt, std::nullopt, "dossier-data"},
  };
  for (const Case& c : cases) {
    // One per case, so the values are restored before the next case saves them again.
    ScopedEnv env;
    env.Set("XDG_DATA_HOME", c.xdg);
    env.Set("HOME", c.home);
    EXPECT_EQ(app::DefaultDataDir(), c.expected)
        << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
  }
}

TEST(RunningSearch, AChoiceBeatsTheEnvironmentAndIsMadeAbsolute) {
  ScopedEnv env;
  env.Set("DOSSIER_ASSETS", "/from/env");
  EXPECT_EQ(app::RunningSearch("/from/option").chosen, "/from/option");
  EXPECT_EQ(app::RunningSearch("").chosen, "/from/env");
  // A relative choice is resolved against the current directory, so it keeps its meaning if that
  // directory changes later.
  EXPECT_EQ(app::RunningSearch("rel").chosen, fs::current_path() / "rel");
  env.Set("DOSSIER_ASSETS", std::nullopt);
  EXPECT_TRUE(app::RunningSearch("").chosen.empty());
  EXPECT_FALSE(app::RunningSearch("").executable.empty()) << "/proc/self/exe names the test program";
}

}  // namespace
