// The build list of scenes and their loading. A single-mode load replaces every object that does not survive
// scene changes. Immediate loads take effect at the next frame; asynchronous loads read and parse the scene
// file, its prefabs and assets on a worker thread, report progress (0.9 = loaded), and activate at a frame
// boundary.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/routine.h"

namespace engine {

class Engine;
struct ParsedScene;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
};

class SceneLoadOperation : public AsyncOperation {
 public:
  ~SceneLoadOperation() override;

 private:
  friend class SceneManager;
  std::string name_;
  int index_ = -1;
  std::atomic<float> workerProgress_{0};
  std::atomic<bool> workerDone_{false};
  std::shared_ptr<ParsedScene> parsed_;
  std::string workerError_;
  std::thread worker_;
  bool loadedSeen_ = false;  // 0.9 was published at an earlier frame boundary
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  // Index 0 is the start-up scene. Files are assets/scenes/<Name>.json unless given as text.
  void SetBuildList(std::vector<std::string> names);
  // Reads assets/scenes/build.json ({"scenes": [...]}); false, logged, when it is missing or broken.
  bool ReadBuildList();
  // A fixture scene from JSON text; it joins the build list if it is not there yet.
  void AddSceneText(const std::string& name, std::string json);
  const std::vector<std::string>& buildList() const { return buildList_; }
  int BuildIndexOf(const std::string& name) const;

  SceneInfo GetActiveScene() const { return active_; }

  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  // A scene outside the build, missing or broken completes as failed (`failed()`, `error()`), logged, and the
  // active scene stays.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Loads at once, outside the frame (tests and start-up); false when the scene is unknown or broken.
  bool LoadNow(const std::string& name);

  int AddSceneLoadedListener(std::function<void(const SceneInfo&)> listener);
  void RemoveSceneLoadedListener(int id);

  // In headless runs the worker is awaited at the first frame boundary, so a load always becomes "loaded" one
  // frame after the request and active the frame after that: same inputs, same frames.
  void SetDeterministic(bool deterministic) { deterministic_ = deterministic; }

  // Problems reported by the last scene or prefab build ("GamePlay.json: HUD/X not found for Y.z").
  const std::vector<std::string>& lastProblems() const { return lastProblems_; }
  void ReportProblems(std::vector<std::string> problems);

  // The engine's frame step.
  void ApplyPending();

  // Reading a scene: the text registered for it, else its file.
  std::optional<std::string> SceneText(const std::string& name, std::string& file, std::string& error) const;

 private:
  bool Activate(const std::string& name, int index, const ParsedScene& parsed);
  void StepAsync();
  std::shared_ptr<ParsedScene> ParseNow(const std::string& name, std::string& error) const;

  Engine& engine_;
  std::vector<std::string> buildList_;
  std::map<std::string, std::string> sceneTexts_;
  SceneInfo active_;
  std::optional<std::string> pendingImmediate_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pendingAsync_;
  std::vector<std::pair<int, std::function<void(const SceneInfo&)>>> listeners_;
  int nextListener_ = 1;
  bool deterministic_ = false;
  std::vector<std::string> lastProblems_;
};

}  // namespace engine
