// Scene loading: immediate and asynchronous, activated at frame boundaries.
#include "platform/engine/scene_manager.h"

#include <fstream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_loader.h"

namespace engine {

// Queues scene loads and carries them out when ApplyPending runs, so a request made by a script
// never tears down the objects that are running it. LoadScene only notes a name; LoadSceneAsync
// starts a worker whose operation waits in a queue that StepAsync serves front first. Both routes
// end in Activate, which destroys the old scene's objects, builds and wakes the new ones, then
// tells the listeners. Parsing comes before Activate, so text that cannot be read or parsed leaves
// the current scene standing. The worker uses its operation through a raw pointer, so destroying
// an operation first joins its thread.
SceneLoadOperation::~SceneLoadOperation() {
  if (worker_.joinable()) worker_.join();
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

// Workers also hold pointers to the engine's cache and registry, so they are joined here even if a
// caller still keeps the operation alive.
SceneManager::~SceneManager() {
  for (auto& op : pendingAsync_) {
    if (op->worker_.joinable()) op->worker_.join();
  }
}

void SceneManager::SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }

bool SceneManager::ReadBuildList() {
  auto file = engine_.assetsDir() / "scenes" / "build.json";
  std::ifstream in(file);
  if (!in) {
    Log::Error("build list missing: " + file.string());
    return false;
  }
  try {
    auto json = nlohmann::json::parse(in);
    // A missing "scenes" key or an entry of the wrong type throws before the assignment, so the
    // previous list is kept.
    buildList_ = json.at("scenes").get<std::vector<std::string>>();
  } catch (const std::exception& e) {
    Log::Error("build list " + file.string() + " is broken: " + e.what());
    return false;
  }
  // An empty list also returns false, though nothing is logged for it.
  return !buildList_.empty();
}

void SceneManager::AddSceneText(const std::string& name, std::string json) {
  sceneTexts_[name] = std::move(json);
  if (BuildIndexOf(name) < 0) buildList_.push_back(name);
}

int SceneManager::BuildIndexOf(const std::string& name) const {
  for (size_t i = 0; i < buildList_.size(); ++i) {
    if (buildList_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// `file` is filled in even for registered text, because parse errors are prefixed with it.
std::optional<std::string> SceneManager::SceneText(const std::string& name, std::string& file,
                                                   std::string& error) const {
  file = name + ".json";
  if (auto it = sceneTexts_.find(name); it != sceneTexts_.end()) return it->second;
  auto path = engine_.assetsDir() / "scenes" / file;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "scene file missing: " + path.string();
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::shared_ptr<ParsedScene> SceneManager::ParseNow(const std::string& name, std::string& error) const {
  std::string file;
  auto text = SceneText(name, file, error);
  if (!text) return nullptr;
  return ParseSceneText(name, file, *text, error);
}

void SceneManager::LoadScene(const std::string& name) {
  if (BuildIndexOf(name) < 0) {
    Log::Error("LoadScene: scene " + name + " is not in the build");
    return;
  }
  // A second request before the next ApplyPending replaces the first: only the last one loads.
  pendingImmediate_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("LoadScene: no scene at build index " + std::to_string(buildIndex));
    return;
  }
  pendingImmediate_ = buildList_[static_cast<size_t>(buildIndex)];
}

// The scene's text is read here on the calling thread; parsing and preloading run on the worker. A
// read failure is handed to the worker too, so it surfaces through StepAsync like a parse error,
// while an unknown name fails at once.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = name;
  op->index_ = BuildIndexOf(name);
  if (op->index_ < 0) {
    op->Fail("LoadSceneAsync: scene " + name + " is not in the build");
    Log::Error(op->error());
    return op;
  }
  std::string file, error;
  auto text = SceneText(name, file, error);
  SceneLoadOperation* raw = op.get();
  AssetCache* assets = &engine_.assets();
  const TypeRegistry* registry = &engine_.registry();
  op->worker_ = std::thread([raw, assets, registry, name, file, text = std::move(text), error]() mutable {
    // Nothing may leave a worker thread (std::terminate): a failure is this load's error.
    try {
      if (!text) {
        raw->workerError_ = error;
      } else {
        raw->workerProgress_ = 0.1f;
        raw->parsed_ = ParseSceneText(name, file, *text, raw->workerError_);
        raw->workerProgress_ = 0.3f;
        if (raw->parsed_) {
          // Preloading fills the range from 0.3 to 0.9: halfway, p = 0.5, gives 0.3 + 0.6 * 0.5 =
          // 0.6.
          PreloadSceneAssets(*raw->parsed_, *registry, *assets,
                             [raw](float p) { raw->workerProgress_ = 0.3f + 0.6f * p; });
        }
      }
    } catch (const std::exception& e) {
      // StepAsync takes a null `parsed_` as failure, so a scene whose preloading threw must be
      // dropped.
      raw->parsed_.reset();
      raw->workerError_ = file + ": cannot be loaded (" + e.what() + ")";
    }
    // Set last: once the main thread sees this flag, `parsed_` and `workerError_` are complete and
    // no longer written.
    raw->workerDone_ = true;
  });
  pendingAsync_.push_back(op);
  return op;
}

bool SceneManager::LoadNow(const std::string& name) {
  // Outside the build a scene has no index, and objects without one would survive every scene change.
  if (BuildIndexOf(name) < 0) {
    Log::Error("LoadNow: scene " + name + " is not in the build");
    return false;
  }
  std::string error;
  auto parsed = ParseNow(name, error);
  if (!parsed) {
    Log::Error(error);
    return false;
  }
  return Activate(name, BuildIndexOf(name), *parsed);
}

bool SceneManager::Activate(const std::string& name, int index, const ParsedScene& parsed) {
  engine_.DestroySceneObjects();
  // Set before building and waking, so code run by Awake already sees the new scene as active.
  active_ = SceneInfo{name, index};
  std::vector<std::string> problems;
  auto roots = BuildObjects(engine_, parsed, nullptr, problems);
  // Runs even with no problems, which clears the list left by the previous build.
  ReportProblems(std::move(problems));
  for (GameObject* root : roots) {
    // Waking an earlier root can destroy a later one, so each is checked just before its turn.
    if (root->alive()) engine_.AwakeTree(*root);
  }
  // Iterates over a copy, since a listener may add or remove listeners. One removed during this
  // loop is still called this time.
  auto listeners = listeners_;
  for (auto& [id, listener] : listeners) {
    try {
      listener(active_);
    } catch (const std::exception& e) {
      Log::Exception(std::string("scene-loaded listener: ") + e.what());
    }
  }
  return true;
}

void SceneManager::ReportProblems(std::vector<std::string> problems) {
  for (const auto& p : problems) Log::Error(p);
  lastProblems_ = std::move(problems);
}

int SceneManager::AddSceneLoadedListener(std::function<void(const SceneInfo&)> listener) {
  listeners_.emplace_back(nextListener_, std::move(listener));
  // Ids only count up, so a removed listener's id is not handed out again.
  return nextListener_++;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Moves only the front operation, by at most one stage a call: still working, failed, loaded, then
// active. Later ones wait, even if their workers have finished.
void SceneManager::StepAsync() {
  if (pendingAsync_.empty()) return;
  // This shared pointer keeps the operation alive after it is erased from the queue.
  auto op = pendingAsync_.front();
  if (deterministic_ && op->worker_.joinable()) op->worker_.join();
  if (!op->workerDone_) {
    op->progress_ = op->workerProgress_;
    return;
  }
  if (op->worker_.joinable()) op->worker_.join();
  if (!op->parsed_) {
    pendingAsync_.erase(pendingAsync_.begin());
    op->Fail(op->workerError_);
    Log::Error(op->error());
    return;
  }
  if (!op->loadedSeen_) {
    // Loaded: shown for one frame as 0.9, activated at the next boundary.
    op->progress_ = 0.9f;
    op->loadedSeen_ = true;
    return;
  }
  // Leaves the queue before Activate, whose Awake calls and listeners may queue further loads.
  pendingAsync_.erase(pendingAsync_.begin());
  Activate(op->name_, op->index_, *op->parsed_);
  op->progress_ = 1.0f;
  // Set after Activate, so whoever waits on the operation finds the new scene built and awake.
  op->isDone_ = true;
}

void SceneManager::ApplyPending() {
  // An immediate load takes the whole step; asynchronous ones move on at the next call.
  if (pendingImmediate_) {
    std::string name = *pendingImmediate_;
    // Cleared before loading, so a LoadScene called from an Awake or a listener stays pending for
    // the next step instead of being wiped.
    pendingImmediate_.reset();
    LoadNow(name);
    return;
  }
  StepAsync();
}

}  // namespace engine
