// Sits on the tutorial panel: the world freezes as soon as the tutorial exists, at mission start; the
// controller's last tutorial page resumes it.
#pragma once

#include "platform/engine/component.h"

class TutorialManager : public engine::Component {
 public:
  void Awake() override;
};
