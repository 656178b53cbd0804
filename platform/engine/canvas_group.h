// Opacity and interactivity for a UI subtree: alpha 0 is transparent, 1 opaque.
#pragma once

#include "platform/engine/component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine
