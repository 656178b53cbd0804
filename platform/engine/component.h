// Behaviour attached to a game object. The engine calls the lifecycle steps in its frame order:
//   Awake (at creation, once the object is active), OnEnable, Start (once, before the first Update), Update,
//   FixedUpdate (per 0.02 s of scaled time), LateUpdate, OnDisable, OnDestroy; contact steps from the physics
//   layer.
// Routines and pending invokes belong to the component and die with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
struct TypeInfo;

// A physical contact that began this step.
struct Collision {
  GameObject* gameObject = nullptr;     // the other object
  class Component* collider = nullptr;  // the other object's collider component
  Vec3 point{0, 0, 0};
};

// The per-frame steps a component type overrides; the engine's passes visit only components that have one.
enum ComponentStep : uint8_t {
  kFixedUpdateStep = 1,
  kUpdateStep = 2,
  kLateUpdateStep = 4,
  kEveryStep = kFixedUpdateStep | kUpdateStep | kLateUpdateStep,
};

class Component;

// A step counts as overridden when T or a base between it and Component declares it.
template <typename T>
constexpr uint8_t StepsOf() {
  using Plain = void (Component::*)();
  return (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0 : kFixedUpdateStep) |
         (std::is_same_v<decltype(&T::Update), Plain> ? 0 : kUpdateStep) |
         (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : kLateUpdateStep);
}

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Engine& engine() const;
  const std::string& name() const;
  const TypeInfo* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Component* /*otherCollider*/) {}

  // Runs the routine's first step at once, then once per frame as its waits allow.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();
  size_t runningRoutines() const;

  // Delayed calls of a registered operation by name, in scaled time.
  void Invoke(const std::string& operation, float delay);
  void InvokeRepeating(const std::string& operation, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& operation);
  bool IsInvoking(const std::string& operation) const;

 private:
  friend class Engine;
  friend class GameObject;
  struct Slot {
    RoutineId id;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  void ResumeRoutines();
  void DestroyRoutines();
  void StepRoutine(Slot& slot);
  // Tells the engine when the routine list turned empty or stopped being so.
  void CountRoutines(bool hadRoutines);

  GameObject* owner_ = nullptr;
  // The owner's, kept here: components ask for it in every step, and the owner's copy lies a fetch away.
  Engine* engine_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint8_t steps_ = kEveryStep;  // narrowed where the concrete type is known
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableSent_ = false;  // OnEnable delivered and not yet matched by OnDisable
  std::vector<std::unique_ptr<Slot>> routines_;
  unsigned long nextRoutine_ = 1;
};

}  // namespace engine
