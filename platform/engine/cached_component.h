// The first live component of a type on an object, as GameObject::GetComponent finds it, for code that asks
// every step. An object's components are only ever appended and a dead one never lives again, so the answer
// stands while the object has as many components as at the last look and the one found is alive: no walk over
// the components and no dynamic_cast on each of them, every step, in every NPC.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace engine {

template <typename T>
class CachedComponent {
 public:
  T* Get(const GameObject& owner) {
    T* found = found_.get();
    const bool stands = found != nullptr || !hadOne_;
    if (stands && owner.instanceId() == ownerId_ && owner.components().size() == seen_) return found;
    found = owner.GetComponent<T>();
    found_ = found;
    hadOne_ = found != nullptr;
    ownerId_ = owner.instanceId();
    seen_ = owner.components().size();
    return found;
  }

 private:
  Handle<T> found_;
  bool hadOne_ = false;
  uint64_t ownerId_ = 0;  // no object has id 0, so the first Get looks
  size_t seen_ = 0;
};

}  // namespace engine
