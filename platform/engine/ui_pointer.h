// The pointer on the UI: a press on a button shows it pressed and a release over the same button clicks
// it; a press on a slider or scrollbar drags its value until release. The element hit is the topmost one
// under the pointer that takes rays (an image with `raycastTarget`, a raw image, a control), found with its
// nearest control at or above it; canvas groups that block no rays or forbid interaction are passed over.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui_layout.h"

namespace engine {

class Engine;

class UiPointer {
 public:
  // Once per frame, after input is read, before Update.
  void Dispatch(Engine& engine);

  // The button held down under the pointer, drawn pressed; null when none.
  GameObject* pressed() const { return pressed_.get(); }

 private:
  Handle<GameObject> pressed_;  // a button, slider or scrollbar the press began on
  UiBox dragBox_;               // its box when pressed
};

}  // namespace engine
