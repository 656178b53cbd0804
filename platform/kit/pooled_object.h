// Marks an object the pool made, with the prefab it came from, so a parked one is reused for that prefab
// only.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace kit {

class PooledObject : public engine::Component {
 public:
  std::string prefab;
};

}  // namespace kit
