// Copying the packaged assets out of the package: once per version, nothing stale left, a copy cut short
// redone, and no listed path written outside the target.
#include "app/asset_unpack.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/asset_location.h"

namespace {

namespace fs = std::filesystem;

// A package in memory that counts the files read from it.
struct Package {
  // Keyed by the path relative to the package root, exactly as the list spells it.
  std::map<std::string, std::string> files;
  int reads = 0;
  // The returned reader refers to this object, so the package has to outlive it; changes to files
  // or reads show up in readers already handed out.
  app::PackagedReader Reader() {
    return [this](const std::string& relative) -> std::optional<std::string> {
      // Counted before the look-up, so asking for a file that is not there counts as a read too.
      ++reads;
      auto it = files.find(relative);
      return it == files.end() ? std::nullopt : std::optional(it->second);
    };
  }
};

// Reads in binary mode so that bytes are compared unchanged. A file that cannot be opened gives an
// empty string, so comparing with a non-empty text also shows that the file exists.
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class AssetUnpackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    // The list starts with a version line, followed by one relative path on each line. The tests
    // edit this map to play a newer or damaged package.
    package_.files = {{app::kAssetList, "version 1\nscenes/build.json\nresources/a/b.txt\n"},
                      {"scenes/build.json", R"({"scenes": ["Startup"]})"},
                      {"resources/a/b.txt", "\xe4\xbd\xa0\xe5\xa5\xbd"}};
  }
  void TearDown() override { fs::remove_all(root_); }
  bool Unpack() { return app::UnpackAssets(package_.Reader(), target_, error_); }

  fs::path root_ = fs::temp_directory_path() / ("dossier-unpack-" + std::to_string(::getpid()));
  // Lies two folders below root_, so a path that climbs one level out of the target still ends
  // inside the folder that TearDown removes. It is built from root_ and must stay declared after
  // it.
  fs::path target_ = root_ / "files" / "assets";
  Package package_;
  std::string error_;
};

TEST_F(AssetUnpackTest, CopiesEveryListedFileOncePerVersion) {
  ASSERT_TRUE(Unpack()) << error_;
  EXPECT_EQ(Slurp(target_ / "scenes" / "build.json"), package_.files["scenes/build.json"]);
  EXPECT_EQ(Slurp(target_ / "resources" / "a" / "b.txt"), package_.files["resources/a/b.txt"])
      << "bytes as packed";
  package_.reads = 0;
  ASSERT_TRUE(Unpack()) << error_;
  // The one read is the list itself, whose version has to be compared with that of the copy
  // already there.
  EXPECT_EQ(package_.reads, 1) << "the same version reads the list only";
}

TEST_F(AssetUnpackTest, ANewVersionReplacesTheOldFilesWholesale) {
  ASSERT_TRUE(Unpack()) << error_;
  // Changes the version and drops a file in one step, so the second run has something to replace
  // and something to remove.
  package_.files[app::kAssetList] = "version 2\nscenes/build.json\n";
  package_.files["scenes/build.json"] = R"({"scenes": ["Other"]})";
  ASSERT_TRUE(Unpack()) << error_;
  EXPECT_EQ(Slurp(target_ / "scenes" / "build.json"), package_.files["scenes/build.json"]);
  EXPECT_FALSE(fs::exists(target_ / "resources" / "a" / "b.txt")) << "a file the new list drops is gone";
}

TEST_F(AssetUnpackTest, ACopyCutShortIsRedoneAtTheNextStart) {
  // Kept aside because the entry is erased next, to play a package whose second file cannot be
  // read.
  auto text = package_.files["resources/a/b.txt"];
  package_.files.erase("resources/a/b.txt");
  EXPECT_FALSE(Unpack());
  EXPECT_NE(error_.find("resources/a/b.txt"), std::string::npos) << error_;
  package_.files["resources/a/b.txt"] = text;
  package_.reads = 0;
  ASSERT_TRUE(Unpack()) << error_;
  // The three reads are the list and its two files, including the one already copied the first
  // time.
  EXPECT_EQ(package_.reads, 3) << "the unfinished copy left no stamp, so everything is copied again";
  EXPECT_EQ(Slurp(target_ / "resources" / "a" / "b.txt"), text);
}

TEST_F(AssetUnpackTest, BadListsAreRefusedAndWriteNothingOutside) {
  // The second path starts inside the target but climbs out again: one step up cancels scenes, the
  // next leaves the folder. The last two lists have no usable version, one lacking the line and
  // the other its value.
  const std::pair<const char*, const char*> cases[] = {
      {"version 1\n../escaped.txt\n", "outside"},
      {"version 1\nscenes/../../escaped.txt\n", "outside"},
      {"version 1\n/tmp/escaped.txt\n", "outside"},
      {"scenes/build.json\n", "version"},
      {"version \n", "version"},
  };
  for (const auto& [list, reason] : cases) {
    package_.files[app::kAssetList] = list;
    // Makes the package able to supply these files, so that a refusal comes from the path and not
    // from a file that is missing.
    package_.files["../escaped.txt"] = package_.files["/tmp/escaped.txt"] = "x";
    // Cleared so that the reason found below belongs to this case and not to the one before.
    error_.clear();
    EXPECT_FALSE(Unpack()) << list;
    EXPECT_NE(error_.find(reason), std::string::npos) << list << ": " << error_;
    EXPECT_FALSE(fs::exists(root_ / "files" / "escaped.txt")) << list;
  }
  package_.files.erase(app::kAssetList);
  EXPECT_FALSE(Unpack());
  EXPECT_NE(error_.find(app::kAssetList), std::string::npos) << error_;
}

// The staging the Android build does, then the unpacking the phone does: the game's assets come out whole,
// without the Java host sources, and the game finds its build list in them.
TEST_F(AssetUnpackTest, StagedAssetsUnpackIntoAFolderTheGameRuns) {
  const fs::path staged = DOSSIER_STAGED_APK_ASSETS;
  auto readStaged = [&](const std::string& relative) -> std::optional<std::string> {
    // A missing file must be reported as nullopt, because Slurp would return an empty text that
    // looks like a real, empty file.
    if (!fs::is_regular_file(staged / relative)) return std::nullopt;
    return Slurp(staged / relative);
  };
  ASSERT_TRUE(app::UnpackAssets(readStaged, target_, error_)) << error_;
  int compared = 0;
  // Walks the source folder rather than the unpacked one, so a file with content that was never
  // staged shows up as a difference.
  for (const auto& entry : fs::recursive_directory_iterator(DOSSIER_ASSETS_DIR)) {
    const auto relative = fs::relative(entry.path(), DOSSIER_ASSETS_DIR);
    // Compares only the first part of the path, so just the top-level java folder is left out and
    // a deeper folder of that name would still be compared.
    if (!entry.is_regular_file() || *relative.begin() == "java") continue;
    EXPECT_EQ(Slurp(target_ / relative), Slurp(entry.path())) << relative;
    ++compared;
  }
  // Guards against a walk that finds next to nothing and so passes without comparing much.
  EXPECT_GT(compared, 10) << "the game's assets were compared";
  EXPECT_FALSE(fs::exists(target_ / "java")) << "the Java host sources are no asset of the phone's";
  std::string error;
  // Offers the unpacked folder as the only place to look, so success cannot come from assets
  // elsewhere.
  EXPECT_TRUE(app::LocateAssets({target_, {}, {}}, error)) << error;
}

}  // namespace
