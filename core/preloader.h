// The start-up scene's controller: the fade layer goes from opaque to clear during the first second, the logo
// holds until 3 s of game time, the layer closes again during the fourth second, and at 4 s the main menu
// replaces the start-up scene.
#pragma once

#include "platform/engine/canvas_group.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class Preloader : public engine::Component {
 public:
  static constexpr float minimumLogoTime = 3;  // game time before the fade back in

  // The first canvas group among the loaded objects, found at start; its alpha is driven every frame.
  engine::Handle<engine::CanvasGroup> fadeGroup;

  void Start() override;
  void Update() override;
};
