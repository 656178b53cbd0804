// Sits on an end panel (the game-over panel): every time the panel is shown it asks the ad facade for an
// interstitial, which the facade turns into a native ad on OPPO.
#pragma once

#include "platform/engine/component.h"

class GameOver : public engine::Component {
 public:
  void OnEnable() override;
};
