// The engine: owns every game object, the clocks, the scenes, input, the preference store and the backend,
// and runs one frame in a fixed order (see Frame). Game code reaches it through Component::engine().
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_cache.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/message_queue.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "platform/engine/ui_pointer.h"

namespace engine {

class Preferences;
class WebRequest;

// The physics layer plugs in here; the engine calls it once per fixed step.
class FixedStepSystem {
 public:
  virtual ~FixedStepSystem() = default;
  virtual void Step(float dt) = 0;
  // Contact steps (OnCollisionEnter / OnTriggerEnter) for what began during the last Step.
  virtual void DeliverContacts() = 0;
};

struct EngineOptions {
  std::filesystem::path assetsDir = DOSSIER_ASSETS_DIR;
  std::filesystem::path dataDir;              // empty: a scratch store removed with the engine (tests)
  std::unique_ptr<backend::Backend> backend;  // null: the null backend
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  bool editor = false;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // One frame of `dt` seconds of real time, in this order: deliver queued host messages; apply a finished
  // scene load; Start of components not yet started; the UI pointer; the fixed steps due (physics,
  // FixedUpdate, contact steps); Update; resume routines whose wait has passed; fire due invokes; LateUpdate;
  // render; destroy what was marked.
  void Frame(double dt);

  // Objects. A new object belongs to the active scene.
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  // Deferred to the end of the frame; children go too, routines and invokes stop.
  void Destroy(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);
  // An instance of a prefab file under assets/ (e.g. "prefabs/npc_soldier.json"); null, logged, when broken.
  GameObject* Instantiate(const std::string& prefab, Transform* parent = nullptr);
  GameObject* Instantiate(const std::string& prefab, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);

  // Look-ups by name see active objects only. A name with '/' is a path from a root object.
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // A '/'-separated path from any root object (inactive ones included when asked).
  GameObject* FindPath(std::string_view path, bool includeInactive = true) const;
  std::vector<GameObject*> RootObjects() const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (!object->alive() || (!includeInactive && !object->activeInHierarchy())) continue;
      if (auto* c = object->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& object : objects_) {
      if (!object->alive() || (!includeInactive && !object->activeInHierarchy())) continue;
      for (T* c : object->GetComponents<T>()) out.push_back(c);
    }
    return out;
  }
  // Every live component of a registered type name, in creation order.
  std::vector<Component*> FindComponentsOfType(const TypeInfo& type, bool includeInactive) const;

  // Thread-safe: may be called from the host's own thread. Delivered at the start of the next frame, or of a
  // later one past the per-frame budget, in order; refused past the queue's byte cap (MessageQueue).
  void SendMessage(std::string objectName, std::string method, std::string text) {
    messages_.Send(std::move(objectName), std::move(method), std::move(text));
  }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return scenes_; }
  const SceneManager& scenes() const { return scenes_; }
  TypeRegistry& registry() { return registry_; }
  const TypeRegistry& registry() const { return registry_; }
  Preferences& prefs() { return *prefs_; }
  Application& application() { return application_; }
  AssetCache& assets() { return assets_; }
  MessageQueue& messages() { return messages_; }
  backend::Backend& backend() { return *backend_; }
  Renderer& renderer() { return renderer_; }
  const UiPointer& uiPointer() const { return uiPointer_; }
  const std::filesystem::path& assetsDir() const { return assetsDir_; }

  void SetFixedStepSystem(FixedStepSystem* system) { fixedStep_ = system; }

  // Services that a lower layer calls back into without knowing who provides them (the kit's game hooks,
  // say): one object per type, owned by whoever sets it, cleared by setting null.
  // A few of them, asked for in every NPC's step: a short list compared by type, where a hash table would
  // hash the type's name at every look.
  template <typename T>
  void SetService(T* service) {
    for (auto& [type, provider] : services_) {
      if (*type == typeid(T)) {
        provider = service;
        return;
      }
    }
    services_.emplace_back(&typeid(T), service);
  }
  template <typename T>
  T* GetService() const {
    for (const auto& [type, provider] : services_) {
      if (*type == typeid(T)) return static_cast<T*>(provider);
    }
    return nullptr;
  }
  void TrackWebRequest(std::shared_ptr<WebRequest> request);
  // Runs `fn`, logging instead of letting an exception leave a component step.
  void Guarded(const char* step, const Component* component, const std::function<void()>& fn);

  // Internals used by GameObject, Component and the scene manager.
  void Adopt(GameObject& object, std::shared_ptr<Component> component, const TypeInfo* type);
  void AwakeTree(GameObject& object);
  void NotifyActiveChanged(GameObject& object, bool nowActive);
  void ScheduleInvoke(Component& component, const std::string& operation, double delay, double rate);
  void CancelInvokes(const Component& component, std::string_view operation);
  bool HasInvoke(const Component& component, std::string_view operation) const;
  void DestroySceneObjects();  // every object that does not survive scene changes, at once
  void SetObjectScene(GameObject& object, int scene);
  // Before an object's activeInHierarchy changes: a pass under way keeps seeing what it was at its start.
  void NoteActiveChange(GameObject& object);
  // An OnEnable went out, so a Start may be due.
  void MarkStartPending() { startPending_ = true; }
  // A component's routine list went from empty to not (+1) or back (-1).
  void CountRoutineOwner(int change) { routineOwners_ += change; }

 private:
  struct PendingInvoke {
    Handle<Component> target;
    std::string operation;
    double due;
    double rate;  // 0 = once
    uint64_t id;
  };
  void DeliverMessages();
  void StartComponents();
  void RunFixedSteps();
  // The components whose type overrides the step, in object creation order, then component order.
  struct StepLists {
    std::vector<Component*> all;  // every component, for the routine pass
    std::vector<Component*> fixedUpdate, update, lateUpdate;
    bool stale = true;
  };
  const StepLists& FreshStepLists();
  template <typename Fn>
  void RunPass(const std::vector<Component*>& list, const char* step, Fn&& fn);
  void EndPass();
  bool ActiveAtPassStart(const GameObject& object) const;
  void LogStepError(const char* step, const Component* component, const std::exception& error);
  void ResumeRoutines();
  void FireInvokes();
  void Render();
  void DestroyMarked();
  void DestroyNow(GameObject& object);
  void SendEnable(Component& component);
  void SendDisable(Component& component);
  void FinishWebRequests();

  std::filesystem::path assetsDir_;
  std::filesystem::path scratchDir_;
  std::unique_ptr<backend::Backend> backend_;
  TypeRegistry registry_;
  Time time_;
  Input input_;
  Application application_;
  AssetCache assets_;
  MessageQueue messages_;
  std::unique_ptr<Preferences> prefs_;
  SceneManager scenes_;
  Renderer renderer_;
  UiPointer uiPointer_;
  FixedStepSystem* fixedStep_ = nullptr;
  std::vector<std::pair<const std::type_info*, void*>> services_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  StepLists steps_;
  uint64_t passId_ = 0;  // counts the passes; each one sees the objects active when it began
  int passDepth_ = 0;
  // Objects a scene change dropped while a pass still held pointers to them; freed when the pass ends.
  std::vector<std::shared_ptr<GameObject>> graveyard_;
  bool startPending_ = true;
  bool deadObjects_ = false;  // objects destroyed since objects_ was last swept
  // Components holding routines; the routine pass walks the components only while there are any.
  int routineOwners_ = 0;
  std::vector<GameObject*> destroyQueue_;
  std::vector<PendingInvoke> invokes_;
  std::vector<std::shared_ptr<WebRequest>> webRequests_;
  uint64_t nextInstanceId_ = 1;
  uint64_t nextInvokeId_ = 1;
  bool tearingDown_ = false;
};

}  // namespace engine
