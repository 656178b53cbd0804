// A clickable UI element. Clicks run the scene's persistent calls, then the listeners added by code.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/event.h"

namespace engine {

class Button : public Component {
 public:
  bool interactable = true;
  Event<> onClick;
  std::vector<PersistentCall> onClickCalls;

  // What a tap does; false (nothing happens) when inactive, disabled or not interactable.
  bool Click();
};

}  // namespace engine
