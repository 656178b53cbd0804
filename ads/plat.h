// Shows its object only on the OPPO store build: on VIVO and MI it hides the object when it starts.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
class GameObject;
}

class plat : public engine::Component {
 public:
  void Start() override;

 private:
  engine::Handle<engine::GameObject> thisObject;
};
