// Finding the window module and loading it: where it is looked for, and the refusals a missing, foreign or
// stale module gets, each naming the file and the reason.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/backend/window_loader.h"

namespace {

namespace fs = std::filesystem;

TEST(WindowModuleSearch, InstalledFolderThenBesideTheBinaryOnly) {
  struct Case {
    const char* name;
    fs::path executable;
    std::vector<fs::path> expected;
  } cases[] = {
      {"installed",
       "/opt/game/bin/dossier",
       {"/opt/game/lib/dossier/libdossier_window.so", "/opt/game/bin/libdossier_window.so"}},
      {"executable unknown", "", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(backend::WindowModuleCandidates(c.executable, "../lib/dossier"), c.expected) << c.name;
}

TEST(WindowModuleLoad, RefusesWhatIsNoModuleOfThisBuildNamingTheFile) {
  struct Case {
    fs::path module;
    std::vector<std::string> said;
  } cases[] = {
      {"/nonexistent/libdossier_window.so",
       {"cannot load the window module /nonexistent/libdossier_window.so: ", "No such file"}},
      {FAKE_NO_ENTRY_MODULE, {FAKE_NO_ENTRY_MODULE, "is no window module", "DossierWindowModule"}},
      {FAKE_STALE_MODULE,
       {"the window module " FAKE_STALE_MODULE " comes from another build", "its interface stale",
        "this game's " DOSSIER_WINDOW_ABI}},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(backend::OpenWindowFrom(c.module, backend::WindowOptions{}, error), nullptr) << c.module;
    for (const std::string& part : c.said) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

TEST(WindowModuleLoad, TheBuiltModuleOpensThroughSdlAndReportsWhatItFound) {
  // A video driver that does not exist: the module is loaded and SDL itself answers.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  std::string error;
  EXPECT_EQ(backend::OpenWindowFrom(DOSSIER_WINDOW_MODULE, backend::WindowOptions{}, error), nullptr);
  EXPECT_NE(error.find("no display: no-such-driver not available"), std::string::npos) << error;
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
