// Object ownership and the frame loop.
#include "platform/engine/engine.h"

#include <algorithm>
#include <cstdlib>

#include "platform/backend/null_backend.h"
#include "platform/engine/builtin_types.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/web_request.h"

namespace engine {
namespace {

// More catch-up than this after a stall would only make the stall longer.
constexpr int kMaxFixedStepsPerFrame = 17;

std::unique_ptr<backend::Backend> OrNull(std::unique_ptr<backend::Backend> backend) {
  if (backend) return backend;
  return std::make_unique<backend::NullBackend>();
}

// The prefab's objects, built but not yet woken; null, logged, when the file is broken.
GameObject* BuildPrefab(Engine& engine, const std::string& prefab, Transform* parent) {
  std::string error;
  auto parsed = engine.assets().Prefab(prefab, error);
  if (!parsed) {
    Log::Error(error);
    return nullptr;
  }
  std::vector<std::string> problems;
  auto roots = BuildObjects(engine, *parsed, parent, problems);
  engine.scenes().ReportProblems(std::move(problems));
  return roots.empty() ? nullptr : roots.front();
}

}  // namespace

Engine::Engine(EngineOptions options)
    : assetsDir_(options.assetsDir),
      backend_(OrNull(std::move(options.backend))),
      application_(options.assetsDir, options.dataDir, options.platform, options.editor, backend_.get()),
      assets_(options.assetsDir, [this] { return backend_->WantsDrawList(); }),
      scenes_(*this) {
  RegisterBuiltinTypes(registry_);
  prefs_ = Preferences::OpenForRun(options.dataDir, scratchDir_);
}

Engine::~Engine() {
  tearingDown_ = true;
  // Roots first, in reverse creation order, so children see their parents alive during OnDestroy. A copy:
  // an OnDestroy may create objects.
  auto objects = objects_;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    if ((*it)->alive() && (*it)->transform().parent() == nullptr) DestroyNow(**it);
  }
  objects_.clear();
  prefs_.reset();
  if (!scratchDir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratchDir_, ignored);
  }
}

// ---- objects ----

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
  auto object = std::make_shared<GameObject>(*this, std::move(name));
  object->instanceId_ = nextInstanceId_++;
  object->self_ = object;
  object->scene_ = scenes_.GetActiveScene().buildIndex;
  if (parent != nullptr) {
    object->transform().SetParent(parent, false);
    object->scene_ = parent->gameObject().scene_;
  }
  objects_.push_back(object);
  return *object;
}

void Engine::Adopt(GameObject& object, std::shared_ptr<Component> component, const TypeInfo* type) {
  component->instanceId_ = nextInstanceId_++;
  component->self_ = component;
  component->owner_ = &object;
  component->engine_ = this;
  component->type_ = type;
  if (type != nullptr) component->steps_ = type->steps;
  object.components_.push_back(component);
  steps_.stale = true;
  startPending_ = true;
}

void Engine::AwakeTree(GameObject& object) {
  if (!object.activeInHierarchy()) return;
  // Copies: an Awake may add components or children.
  auto components = object.components_;
  for (auto& c : components) {
    if (!c->alive()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      Guarded("Awake", c.get(), [&] { c->Awake(); });
    }
    if (c->enabled_ && object.activeInHierarchy()) SendEnable(*c);
  }
  auto children = object.transform().children();
  for (Transform* child : children) AwakeTree(child->gameObject());
}

void Engine::SendEnable(Component& component) {
  startPending_ = true;
  if (component.enableSent_ || !component.alive()) return;
  component.enableSent_ = true;
  Guarded("OnEnable", &component, [&] { component.OnEnable(); });
}

void Engine::SendDisable(Component& component) {
  if (!component.enableSent_) return;
  component.enableSent_ = false;
  Guarded("OnDisable", &component, [&] { component.OnDisable(); });
  // Routines do not survive deactivation.
  component.StopAllCoroutines();
}

void Engine::NotifyActiveChanged(GameObject& object, bool nowActive) {
  if (nowActive) {
    AwakeTree(object);
    return;
  }
  auto components = object.components_;
  for (auto& c : components) SendDisable(*c);
  auto children = object.transform().children();
  for (Transform* child : children) {
    if (child->gameObject().activeSelf()) NotifyActiveChanged(child->gameObject(), false);
  }
}

void Engine::Destroy(GameObject& object) {
  if (object.destroyMarked_ || !object.alive()) return;
  object.destroyMarked_ = true;
  destroyQueue_.push_back(&object);
}

void Engine::DestroyNow(GameObject& object) {
  if (!object.alive()) return;
  auto children = object.transform().children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) DestroyNow((*it)->gameObject());
  auto components = object.components_;
  for (auto& c : components) {
    if (!c->alive()) continue;
    if (c->enableSent_) {
      c->enableSent_ = false;
      Guarded("OnDisable", c.get(), [&] { c->OnDisable(); });
    }
    if (c->awoken_) Guarded("OnDestroy", c.get(), [&] { c->OnDestroy(); });
    c->DestroyRoutines();
    c->alive_ = false;
  }
  if (Transform* parent = object.transform().parent()) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform()), siblings.end());
    object.transform().parent_ = nullptr;
  }
  object.alive_ = false;
  deadObjects_ = true;
}

void Engine::DestroyMarked() {
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (GameObject* object : queue) DestroyNow(*object);
  }
  // Most frames destroy nothing: no need to look at every object then.
  if (!deadObjects_) return;
  deadObjects_ = false;
  std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return !o->alive(); });
  steps_.stale = true;
  std::erase_if(invokes_, [](const PendingInvoke& i) { return !i.target; });
}

void Engine::DestroySceneObjects() {
  // A copy: an OnDestroy may create objects (they stay until the next scene change) or destroy others.
  auto objects = objects_;
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    GameObject& object = **it;
    if (object.alive() && object.transform().parent() == nullptr && !object.survivesSceneChanges())
      DestroyNow(object);
  }
  // While the dead objects are still in memory: the queue must not keep pointers to them.
  std::erase_if(destroyQueue_, [](GameObject* o) { return !o->alive(); });
  if (passDepth_ > 0) {
    for (const auto& object : objects_) {
      if (!object->alive()) graveyard_.push_back(object);
    }
  }
  std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return !o->alive(); });
  steps_.stale = true;
}

void Engine::SetObjectScene(GameObject& object, int scene) {
  object.scene_ = scene;
  for (Transform* child : object.transform().children()) SetObjectScene(child->gameObject(), scene);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  // Only whole trees survive: marking a child marks its root.
  SetObjectScene(object.transform().root()->gameObject(), -1);
}

GameObject* Engine::Instantiate(const std::string& prefab, Transform* parent) {
  GameObject* root = BuildPrefab(*this, prefab, parent);
  if (root != nullptr) AwakeTree(*root);
  return root;
}

GameObject* Engine::Instantiate(const std::string& prefab, Vec3 position, Quat rotation, Transform* parent) {
  GameObject* root = BuildPrefab(*this, prefab, parent);
  if (root == nullptr) return nullptr;
  // Placed before it wakes: an Awake may take its starting point from the transform.
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  AwakeTree(*root);
  return root;
}

GameObject* Engine::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* found = FindPath(nameOrPath, false);
    return found != nullptr && found->activeInHierarchy() ? found : nullptr;
  }
  for (const auto& object : objects_) {
    if (object->alive() && object->name() == nameOrPath && object->activeInHierarchy()) return object.get();
  }
  return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (object->alive() && object->tag() == tag && object->activeInHierarchy()) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& object : objects_) {
    if (object->alive() && object->tag() == tag && object->activeInHierarchy()) out.push_back(object.get());
  }
  return out;
}

GameObject* Engine::FindPath(std::string_view path, bool includeInactive) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* root : RootObjects()) {
    if (root->name() != first) continue;
    if (!includeInactive && !root->activeSelf()) continue;
    if (slash == std::string_view::npos) return root;
    Transform* found = root->transform().Find(path.substr(slash + 1));
    if (found == nullptr) continue;
    if (!includeInactive && !found->gameObject().activeInHierarchy()) continue;
    return &found->gameObject();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (object->alive() && object->transform().parent() == nullptr) roots.push_back(object.get());
  }
  return roots;
}

std::vector<Component*> Engine::FindComponentsOfType(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  for (const auto& object : objects_) {
    if (!object->alive() || (!includeInactive && !object->activeInHierarchy())) continue;
    for (const auto& c : object->components()) {
      if (c->alive() && c->type() == &type) out.push_back(c.get());
    }
  }
  return out;
}

void Engine::Guarded(const char* step, const Component* component, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    LogStepError(step, component, e);
  }
}

void Engine::LogStepError(const char* step, const Component* component, const std::exception& error) {
  Log::Exception(Log::Format("{0} of {1} on {2}: {3}", step,
                             component && component->type() ? component->type()->name : "component",
                             component ? component->gameObject().path() : "?", error.what()));
}

// ---- invokes ----

void Engine::ScheduleInvoke(Component& component, const std::string& operation, double delay, double rate) {
  invokes_.push_back({Handle<Component>(&component), operation, time_.timeAsDouble() + std::max(0.0, delay),
                      rate, nextInvokeId_++});
}

void Engine::CancelInvokes(const Component& component, std::string_view operation) {
  std::erase_if(invokes_, [&](const PendingInvoke& i) {
    return i.target.get() == &component && (operation.empty() || i.operation == operation);
  });
}

bool Engine::HasInvoke(const Component& component, std::string_view operation) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& i) {
    return i.target.get() == &component && (operation.empty() || i.operation == operation);
  });
}

void Engine::FireInvokes() {
  const double now = time_.timeAsDouble();
  // Due ones in due order. Each is looked up again just before its call, since an earlier call may have
  // cancelled it; one scheduled while firing waits for the next frame.
  std::vector<std::pair<double, uint64_t>> due;
  for (const auto& invoke : invokes_) {
    if (invoke.due <= now) due.emplace_back(invoke.due, invoke.id);
  }
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : due) {
    const uint64_t id = entry.second;
    auto it =
        std::find_if(invokes_.begin(), invokes_.end(), [id](const PendingInvoke& i) { return i.id == id; });
    if (it == invokes_.end()) continue;
    PendingInvoke invoke = *it;
    if (it->rate > 0) {
      it->due += it->rate;
    } else {
      invokes_.erase(it);
    }
    Component* target = invoke.target.get();
    if (target == nullptr) continue;
    const OperationInfo* op = target->type() ? target->type()->FindOperation(invoke.operation) : nullptr;
    if (op == nullptr || op->takesArgument) {
      Log::Error(
          Log::Format("Invoke: {0} has no operation {1}", target->gameObject().path(), invoke.operation));
      continue;
    }
    Guarded(invoke.operation.c_str(), target, [&] { op->call(*target, nullptr); });
  }
}

// ---- frame ----

const Engine::StepLists& Engine::FreshStepLists() {
  // Rebuilt only between passes: a pass walks the lists as they were when it began.
  if (!steps_.stale || passDepth_ > 0) return steps_;
  steps_.all.clear();
  steps_.fixedUpdate.clear();
  steps_.update.clear();
  steps_.lateUpdate.clear();
  for (const auto& object : objects_) {
    if (!object->alive()) continue;
    for (const auto& c : object->components_) {
      if (!c->alive()) continue;
      steps_.all.push_back(c.get());
      if (c->steps_ & kFixedUpdateStep) steps_.fixedUpdate.push_back(c.get());
      if (c->steps_ & kUpdateStep) steps_.update.push_back(c.get());
      if (c->steps_ & kLateUpdateStep) steps_.lateUpdate.push_back(c.get());
    }
  }
  steps_.stale = false;
  return steps_;
}

void Engine::NoteActiveChange(GameObject& object) {
  if (object.activePass_ == passId_) return;  // the first change in this pass keeps the starting state
  object.activePass_ = passId_;
  object.activeAtPassStart_ = object.activeInHierarchy_;
}

bool Engine::ActiveAtPassStart(const GameObject& object) const {
  return object.activePass_ == passId_ ? object.activeAtPassStart_ : object.activeInHierarchy_;
}

// One step for the components of a list. Components made during the pass join from the next one, and so do
// objects activated during it, as if the pass had taken a snapshot of the active objects when it began.
template <typename Fn>
void Engine::RunPass(const std::vector<Component*>& list, const char* step, Fn&& fn) {
  ++passId_;
  ++passDepth_;
  // Components and their objects lie about the heap, and a pass over a few thousand of them waits on memory
  // more than it works: each is fetched a few turns ahead, its object a few turns after it.
  constexpr size_t kAhead = 8;
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(list[i + kAhead]);
    if (i + kAhead / 2 < count) {
      const GameObject* ahead = list[i + kAhead / 2]->owner_;
      __builtin_prefetch(ahead);
      __builtin_prefetch(&ahead->activeInHierarchy_);
    }
    Component* c = list[i];
    if (!c->alive() || !c->enabled_ || !c->started_) continue;
    const GameObject& object = *c->owner_;
    if (!object.activeInHierarchy() || !ActiveAtPassStart(object)) continue;
    try {
      fn(*c);
    } catch (const std::exception& e) {
      LogStepError(step, c, e);
    }
  }
  EndPass();
}

void Engine::EndPass() {
  if (--passDepth_ == 0) graveyard_.clear();
}

void Engine::DeliverMessages() {
  for (auto& message : messages_.Take(MessageQueue::kPerFrame)) {
    GameObject* target = Find(message.objectName);
    if (target == nullptr) {
      Log::Warning(
          Log::Format("SendMessage: no active object {0} for {1}", message.objectName, message.method));
      continue;
    }
    bool delivered = false;
    auto components = target->components();
    for (auto& c : components) {
      const OperationInfo* op = c->type() ? c->type()->FindMessage(message.method) : nullptr;
      if (op == nullptr || !c->alive()) continue;
      delivered = true;
      Guarded(message.method.c_str(), c.get(), [&] { op->call(*c, &message.text); });
    }
    if (!delivered) {
      Log::Warning(
          Log::Format("SendMessage: {0} has no message target {1}", message.objectName, message.method));
    }
  }
}

void Engine::StartComponents() {
  // What waits for destruction (itself or through a parent) never starts, so a duplicate that destroys
  // itself in Awake stays inert until it is gone.
  auto doomed = [](const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
      if (t->gameObject().destroyMarked_) return true;
    }
    return false;
  };
  // Starting may create objects whose components also start this frame. Nothing can be due until an OnEnable
  // went out or a component was added since the last look.
  for (int pass = 0; pass < 8 && startPending_; ++pass) {
    startPending_ = false;
    std::vector<std::shared_ptr<Component>> pending;
    for (const auto& object : objects_) {
      if (!object->alive() || !object->activeInHierarchy() || doomed(*object)) continue;
      for (const auto& c : object->components()) {
        if (c->alive() && c->enabled_ && c->awoken_ && !c->started_) pending.push_back(c);
      }
    }
    if (pending.empty()) return;
    for (auto& c : pending) {
      if (!c->alive() || c->started_ || !c->enabled_ || !c->gameObject().activeInHierarchy() ||
          doomed(c->gameObject()))
        continue;
      c->started_ = true;
      Guarded("Start", c.get(), [&] { c->Start(); });
    }
  }
}

void Engine::RunFixedSteps() {
  time_.fixedAccumulator_ += static_cast<double>(time_.deltaTime_);
  int steps = 0;
  const double step = Time::kFixedDeltaTime;
  while (time_.fixedAccumulator_ + 1e-9 >= step) {
    time_.fixedAccumulator_ -= step;
    if (++steps > kMaxFixedStepsPerFrame) continue;  // drop the backlog, keep the clock
    time_.fixedTime_ += step;
    time_.inFixedStep_ = true;
    if (fixedStep_ != nullptr) fixedStep_->Step(Time::kFixedDeltaTime);
    RunPass(FreshStepLists().fixedUpdate, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    if (fixedStep_ != nullptr) fixedStep_->DeliverContacts();
    time_.inFixedStep_ = false;
  }
}

void Engine::ResumeRoutines() {
  if (routineOwners_ == 0) return;
  // A routine started during this pass already ran its first step; its wait cannot end this frame.
  const std::vector<Component*>& all = FreshStepLists().all;
  ++passDepth_;
  for (Component* c : all) {
    if (!c->routines_.empty() && c->alive()) c->ResumeRoutines();
  }
  EndPass();
}

void Engine::TrackWebRequest(std::shared_ptr<WebRequest> request) {
  webRequests_.push_back(std::move(request));
}

void Engine::FinishWebRequests() {
  std::erase_if(webRequests_, [](const std::shared_ptr<WebRequest>& r) { return r->Poll(); });
}

void Engine::Render() {
  if (!backend_->WantsDrawList()) return;
  backend::DrawList frame;
  renderer_.Build(*this, frame);
  backend_->Present(frame);
}

void Engine::Frame(double dt) {
  if (dt < 0) dt = 0;
  time_.unscaledDeltaTime_ = static_cast<float>(dt);
  time_.unscaledTime_ += dt;
  time_.deltaTime_ = static_cast<float>(dt * time_.timeScale_);
  time_.time_ += dt * time_.timeScale_;
  ++time_.frameCount_;

  backend::InputFrame events;
  backend_->PollInput(events);
  if (events.quitRequested) application_.Quit();
  input_.BeginFrame(events);
  backend_->AdvanceAudio(dt);
  FinishWebRequests();

  DeliverMessages();
  scenes_.ApplyPending();
  StartComponents();
  uiPointer_.Dispatch(*this);
  RunFixedSteps();
  RunPass(FreshStepLists().update, "Update", [](Component& c) { c.Update(); });
  ResumeRoutines();
  FireInvokes();
  RunPass(FreshStepLists().lateUpdate, "LateUpdate", [](Component& c) { c.LateUpdate(); });
  Render();
  DestroyMarked();
}

}  // namespace engine
