// Tints a loading picture by the store platform: black (hidden) on MI, white (shown unchanged) elsewhere.
// The tint multiplies the picture of the UI image on the same object.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

class HideLoadingImage : public engine::Component {
 public:
  engine::Color hideColor{0, 0, 0, 1};  // on MI
  engine::Color showColor{1, 1, 1, 1};  // on VIVO and OPPO

  void Start() override;
};
