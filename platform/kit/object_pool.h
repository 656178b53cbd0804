// The kit's pool of short-lived objects (bullet marks and the like). Its transform is the parking place:
// parked objects sit below it, inactive, until Spawn wakes one for the same prefab. `Instance` is the live
// pool; a second pool destroys its own object.
#pragma once

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace kit {

class ObjectPool : public engine::Component {
 public:
  static engine::Handle<ObjectPool> Instance;

  void Awake() override;

  // A parked instance of `prefab` moved to the pose under `parent` and activated; a new instance when none is
  // parked. Null, logged, when the prefab is broken.
  engine::GameObject* Spawn(const std::string& prefab, engine::Vec3 position, engine::Quat rotation,
                            engine::Transform* parent = nullptr);
  // Back under the pool's transform, inactive. Objects the pool did not make are parked too, but never
  // handed out again.
  void Park(engine::GameObject& object);
  int ParkedCount(const std::string& prefab) const;
};

// Through the live pool when there is one, else a plain instance (and destruction on Park).
engine::GameObject* SpawnPooled(engine::Engine& engine, const std::string& prefab, engine::Vec3 position,
                                engine::Quat rotation, engine::Transform* parent);
void ParkOrDestroy(engine::GameObject& object);

}  // namespace kit
