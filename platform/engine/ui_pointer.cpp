// Hit tests against the same layout the renderer draws, so what is seen is what is clicked.
#include "platform/engine/ui_pointer.h"

#include <algorithm>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/raw_image.h"
#include "platform/engine/scrollbar.h"
#include "platform/engine/slider.h"
#include "platform/engine/ui_layout.h"

namespace engine {
namespace {

bool IsControl(const GameObject& object) {
  return object.GetComponent<Button>() || object.GetComponent<Slider>() || object.GetComponent<Scrollbar>();
}

bool TakesRays(const GameObject& object) {
  if (auto* image = object.GetComponent<Image>(); image && image->enabled() && image->raycastTarget)
    return true;
  if (auto* raw = object.GetComponent<RawImage>(); raw && raw->enabled()) return true;
  return IsControl(object);
}

struct Hit {
  GameObject* control = nullptr;  // the control the hit element belongs to, or null
  UiBox box;                      // the control's box
  bool interactable = false;
};

// Every matching element overwrites the one before, and the walk goes in drawing order, so what
// remains at the end is the topmost.
Hit HitAt(Engine& engine, float x, float y) {
  Hit hit;
  std::vector<std::pair<GameObject*, UiBox>> boxes;  // controls seen on the way down, for the look-up
  ForEachUiElement(engine, [&](GameObject& object, const UiBox& box, const UiElementState& state) {
    if (IsControl(object)) boxes.emplace_back(&object, box);
    if (!state.blocksRaycasts || !TakesRays(object) || !box.Contains(x, y)) return;
    // Cleared even when no control is found above, so a plain image covers the controls drawn
    // beneath it.
    hit = Hit{};
    for (Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
      if (!IsControl(t->gameObject())) continue;
      hit.control = &t->gameObject();
      // A parent is visited before its children, so a control inside the walked tree has its box
      // recorded by now.
      auto it =
          std::find_if(boxes.rbegin(), boxes.rend(), [&](const auto& b) { return b.first == hit.control; });
      if (it != boxes.rend()) hit.box = it->second;
      // The state of the element hit, which also counts canvas groups between it and its control.
      hit.interactable = state.interactable;
      break;
    }
  });
  return hit;
}

// Turns the pointer's place in the box into a share from 0 to 1, held at the ends outside it. With
// x 100, w 200 and the pointer at 150, a slider from 0 to 10 is set to 2.5.
void Drag(GameObject& control, const UiBox& box, float x, float y) {
  const float along = box.w > 0 ? std::clamp((x - box.x) / box.w, 0.0f, 1.0f) : 0;
  const float up = box.h > 0 ? std::clamp((y - box.y) / box.h, 0.0f, 1.0f) : 0;
  if (auto* slider = control.GetComponent<Slider>(); slider && slider->interactable) {
    slider->set_value(slider->minValue + along * (slider->maxValue - slider->minValue));
  }
  if (auto* bar = control.GetComponent<Scrollbar>()) bar->set_value(box.h > box.w ? up : along);
}

}  // namespace

void UiPointer::Dispatch(Engine& engine) {
  const Input& input = engine.input();
  // Idle frames skip the layout walk; a press still in progress must go on so that dragging
  // follows the pointer.
  if (!input.pointerPressed() && !input.pointerReleased() && pressed_.get() == nullptr) return;
  const float scale = UiScale(engine.backend());
  const float x = input.mousePosition().x / scale, y = input.mousePosition().y / scale;
  const Hit hit = HitAt(engine, x, y);
  // The press is handled before the release, so both arriving in one frame still make a click.
  if (input.pointerPressed()) {
    pressed_ = hit.interactable ? hit.control : nullptr;
    // A drag keeps measuring against this box even when the pointer leaves it.
    dragBox_ = hit.box;
  }
  GameObject* pressed = pressed_.get();
  if (pressed == nullptr) return;
  if (!pressed->GetComponent<Button>()) Drag(*pressed, dragBox_, x, y);
  if (input.pointerReleased() || !input.pointerHeld()) {
    // Cleared before the click, so the button's handlers already see nothing pressed.
    pressed_ = nullptr;
    if (auto* button = pressed->GetComponent<Button>(); button && hit.control == pressed) button->Click();
  }
}

}  // namespace engine
