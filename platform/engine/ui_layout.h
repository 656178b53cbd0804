// Where UI elements sit on the screen. Canvases are laid out at a reference resolution of 1280 by 720 and
// scaled to the window by the smaller of the two ratios, so a 720-pixel-high layout fills any window
// without being cut off. The walk visits active elements in drawing order (canvases by `sortingOrder`,
// each tree depth first), so the last element under a point is the topmost one.
#pragma once

#include <functional>

#include "platform/engine/game_object.h"

namespace backend {
class Backend;
}

namespace engine {

class Engine;

struct UiBox {
  float x = 0, y = 0, w = 0, h = 0;  // reference pixels, origin bottom-left
  bool Contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

struct UiElementState {
  float alpha = 1;             // product of the canvas groups above
  bool interactable = true;    // no canvas group above forbids interaction
  bool blocksRaycasts = true;  // no canvas group above lets the pointer through
};

constexpr float kReferenceWidth = 1280;
constexpr float kReferenceHeight = 720;

// Window pixels per reference pixel.
float UiScale(const backend::Backend& backend);

// Every active object below a root canvas (the canvas object included), with its box and state.
void ForEachUiElement(Engine& engine,
                      const std::function<void(GameObject&, const UiBox&, const UiElementState&)>& visit);

}  // namespace engine
