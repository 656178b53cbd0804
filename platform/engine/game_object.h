// A named thing in a scene: tag, active switch, transform, components, and the scene it belongs to.
#pragma once

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace engine {

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  // Cached: kept up to date by SetActive and SetParent, since every frame pass asks it of every object.
  bool activeInHierarchy() const { return activeInHierarchy_ && alive(); }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Engine& engine() const { return engine_; }

  // Index of the scene in the build list, or -1 once it survives scene changes.
  int scene() const { return scene_; }
  bool survivesSceneChanges() const { return scene_ < 0; }
  // '/'-separated names from the root object.
  std::string path() const;

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && c->alive()) return typed;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && c->alive()) out.push_back(typed);
    }
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(*this, includeInactive, out);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  // Adds a component of a registered type or of any Component subclass. Awake and OnEnable run at once when
  // the object is active in the hierarchy.
  template <typename T>
  T* AddComponent() {
    auto component = std::make_shared<T>();
    T* raw = component.get();
    component->steps_ = StepsOf<T>();
    Attach(std::move(component), std::type_index(typeid(T)));
    return raw;
  }
  Component* AddComponent(const TypeInfo& type);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  template <typename T>
  static void CollectInChildren(const GameObject& object, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !object.activeInHierarchy()) return;
    for (T* c : object.GetComponents<T>()) out.push_back(c);
    for (Transform* child : object.transform_.children())
      CollectInChildren<T>(child->gameObject(), includeInactive, out);
  }
  void Attach(std::shared_ptr<Component> component, std::type_index type);
  // Recomputes the cached flag here and below, after activeSelf_ or the parent changed.
  void RefreshActiveInHierarchy();

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ here and on every parent
  // What activeInHierarchy_ was when frame pass `activePass_` began, once it changed during that pass.
  bool activeAtPassStart_ = true;
  uint64_t activePass_ = 0;
  bool destroyMarked_ = false;
  int scene_ = 0;
  Transform transform_{*this};
  std::vector<std::shared_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
