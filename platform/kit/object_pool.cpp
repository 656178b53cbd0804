/*
 * Hands out inactive children of the pool before creating new objects, and takes objects back by
 * deactivating them and moving them below itself. A PooledObject mark ties each reusable object to
 * its prefab. The free functions fall back to plain creation and destruction, so callers need no
 * pool in the scene.
 */
#include "platform/kit/object_pool.h"

#include "platform/engine/engine.h"
#include "platform/kit/pooled_object.h"

namespace kit {

engine::Handle<ObjectPool> ObjectPool::Instance;

void ObjectPool::Awake() {
  if (Instance && Instance.get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  Instance = this;
}

engine::GameObject* ObjectPool::Spawn(const std::string& prefab, engine::Vec3 position, engine::Quat rotation,
                                      engine::Transform* parent) {
  for (engine::Transform* child : transform().children()) {
    engine::GameObject& object = child->gameObject();
    auto* mark = object.GetComponent<PooledObject>();
    if (object.activeSelf() || mark == nullptr || mark->prefab != prefab) continue;
    // The function returns within this pass, so the loop does not continue after the child has
    // left the list it walks. The pose is set before activation so that the object wakes in its
    // new place.
    child->SetParent(parent, false);
    child->SetPosition(position);
    child->SetRotation(rotation);
    object.SetActive(true);
    return &object;
  }
  engine::GameObject* made = engine().Instantiate(prefab, position, rotation, parent);
  if (made == nullptr) return nullptr;
  auto* mark = made->GetComponent<PooledObject>();
  if (mark == nullptr) mark = made->AddComponent<PooledObject>();
  mark->prefab = prefab;
  return made;
}

void ObjectPool::Park(engine::GameObject& object) {
  object.SetActive(false);
  object.transform().SetParent(&transform(), true);
}

// Uses the same three conditions as Spawn, so it counts just the objects Spawn could reuse.
int ObjectPool::ParkedCount(const std::string& prefab) const {
  int count = 0;
  for (engine::Transform* child : transform().children()) {
    auto* mark = child->gameObject().GetComponent<PooledObject>();
    if (!child->gameObject().activeSelf() && mark != nullptr && mark->prefab == prefab) ++count;
  }
  return count;
}

engine::GameObject* SpawnPooled(engine::Engine& engine, const std::string& prefab, engine::Vec3 position,
                                engine::Quat rotation, engine::Transform* parent) {
  if (ObjectPool* pool = ObjectPool::Instance.get()) return pool->Spawn(prefab, position, rotation, parent);
  return engine.Instantiate(prefab, position, rotation, parent);
}

void ParkOrDestroy(engine::GameObject& object) {
  if (ObjectPool* pool = ObjectPool::Instance.get()) {
    pool->Park(object);
  } else {
    object.engine().Destroy(object);
  }
}

}  // namespace kit
