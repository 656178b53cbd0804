// The pattern of a service that lives for the whole run: the first instance registers itself and survives
// scene changes; any later one removes its whole object.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/handle.h"

namespace engine {

// True when `self` is the registered instance (now or already); false after it has destroyed its object.
template <typename T>
bool RegisterPersistentInstance(Handle<T>& instance, T& self) {
  if (instance && instance.get() != &self) {
    self.engine().Destroy(self.gameObject());
    return false;
  }
  instance = &self;
  self.engine().DontDestroyOnLoad(self.gameObject());
  return true;
}

}  // namespace engine
