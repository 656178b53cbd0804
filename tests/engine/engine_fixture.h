// Shared pieces of the engine tests: an engine over a scratch assets folder, fixture scenes from JSON text,
// and a journal of lifecycle steps read back from the log sink (so no test needs a global recorder).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/null_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace enginetest {

// Writes each lifecycle step it receives to the log as "@Object.Step".
class Probe : public engine::Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(std::string_view step) const {
    engine::Log::Info("@" + gameObject().name() + "." + std::string(step));
  }
};

// Journal lines written since the last Take ("A.Awake", "--" before each frame); other log lines are dropped.
inline std::vector<std::string> TakeJournal() {
  std::vector<std::string> out;
  for (auto& text : engine::Log::TakeTexts()) {
    if (text.starts_with("@")) out.push_back(text.substr(1));
  }
  return out;
}

// Log lines (not journal lines) written since the last Take.
inline std::vector<std::string> TakeLogLines() {
  std::vector<std::string> out;
  for (auto& text : engine::Log::TakeTexts()) {
    if (!text.starts_with("@")) out.push_back(text);
  }
  return out;
}

inline bool AnyContains(const std::vector<std::string>& lines, std::string_view part) {
  for (const auto& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += "\n  " + line;
  return out;
}

// A private assets folder (scenes/, prefabs/, sounds/, streaming/), removed with the test.
class ScratchAssets {
 public:
  ScratchAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dossier-assets-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
    for (const char* dir : {"scenes", "prefabs", "sounds", "streaming"})
      std::filesystem::create_directories(root_ / dir);
  }
  ~ScratchAssets() {
    std::error_code ignored;
    if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
  }
  ScratchAssets(const ScratchAssets&) = delete;
  ScratchAssets& operator=(const ScratchAssets&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void Write(const std::string& path, std::string_view bytes) const {
    std::ofstream out(root_ / path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path root_;
};

inline engine::EngineOptions OptionsFor(const ScratchAssets& assets) {
  engine::EngineOptions options;
  options.assetsDir = assets.root();
  return options;
}

// A null backend with another window size, for layouts that scale with the window.
class SizedBackend : public backend::NullBackend {
 public:
  SizedBackend(int width, int height) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }

 private:
  int width_, height_;
};

inline engine::EngineOptions OptionsFor(const ScratchAssets& assets, int width, int height) {
  engine::EngineOptions options = OptionsFor(assets);
  options.backend = std::make_unique<SizedBackend>(width, height);
  return options;
}

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : engine(OptionsFor(assets)) {
    engine::Log::SetEchoToStderr(false);
    engine::Log::SetEnabled(true);
    engine.registry().Register<Probe>("Probe");
    engine::Log::Clear();
  }

  // Adds a fixture scene and loads it at once.
  void LoadText(const std::string& name, const std::string& json) {
    engine.scenes().AddSceneText(name, json);
    ASSERT_TRUE(engine.scenes().LoadNow(name)) << name << ":" << Joined(engine::Log::TakeTexts());
  }

  // `n` frames of `dt` seconds, each preceded by "--" in the journal.
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) {
      engine::Log::Info("@--");
      engine.Frame(dt);
    }
  }

  engine::GameObject* At(std::string_view path) const { return engine.FindPath(path, true); }

  template <typename T>
  T* ComponentAt(std::string_view path) const {
    engine::GameObject* object = At(path);
    return object == nullptr ? nullptr : object->GetComponent<T>();
  }

  ScratchAssets assets;
  engine::Engine engine;
};

}  // namespace enginetest
