// The pattern of a singleton that belongs to its scene: the first instance registers itself and dies with the
// scene (its handle then reads as absent, so the next scene's instance takes over); a later one while it
// lives removes its whole object.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"

namespace mission {

// True when `self` is the registered instance; false after it has destroyed its object.
template <typename T>
bool RegisterSceneInstance(engine::Handle<T>& instance, T& self) {
  if (instance && instance.get() != &self) {
    self.engine().Destroy(self.gameObject());
    return false;
  }
  instance = &self;
  return true;
}

// Shows or hides an object that the scene may have left unset.
inline void ShowObject(const engine::Handle<engine::GameObject>& object, bool show) {
  if (engine::GameObject* o = object.get()) o->SetActive(show);
}

}  // namespace mission
