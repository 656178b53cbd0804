// Puts a sky object (the moon) `distance` deep in its parent's space and scales it, once at start.
#pragma once

#include "platform/engine/component.h"

class MoonControl : public engine::Component {
 public:
  float distance = 1000;
  float scale = 15;

  void Start() override;
};
