// Anchors, pivots and canvas groups, resolved once per walk from the root canvases down.
#include "platform/engine/ui_layout.h"

#include <algorithm>

#include "platform/backend/backend.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/engine.h"
#include "platform/engine/rect_transform.h"

namespace engine {
namespace {

// Anchors are fractions of the parent and sizeDelta is added to the span between them. In a parent
// 1280 wide at x 0, both anchors at 0.5 with sizeDelta 200 and pivot 0.5 give w 200 and x 540;
// anchors 0 and 1 with sizeDelta -20 give w 1260 and x 10. Without a rect the parent's box passes
// through.
UiBox Layout(const RectTransform* rect, UiBox parent) {
  if (rect == nullptr) return parent;
  float x0 = parent.x + parent.w * rect->anchorMin.x, x1 = parent.x + parent.w * rect->anchorMax.x;
  float y0 = parent.y + parent.h * rect->anchorMin.y, y1 = parent.y + parent.h * rect->anchorMax.y;
  float w = (x1 - x0) + rect->sizeDelta.x, h = (y1 - y0) + rect->sizeDelta.y;
  float cx = x0 + (x1 - x0) * rect->pivot.x + rect->anchoredPosition.x;
  float cy = y0 + (y1 - y0) * rect->pivot.y + rect->anchoredPosition.y;
  return {cx - w * rect->pivot.x, cy - h * rect->pivot.y, w, h};
}

using Visit = std::function<void(GameObject&, const UiBox&, const UiElementState&)>;

// `state` is taken by value, so a canvas group's changes reach its own object and descendants but
// not its siblings.
void Walk(GameObject& object, UiBox parent, UiElementState state, const Visit& visit) {
  if (!object.activeInHierarchy()) return;
  UiBox box = Layout(object.GetComponent<RectTransform>(), parent);
  const Vec3 s = object.transform().localScale;
  // Scales about the box's centre, not its pivot: a width of 200 at scale 0.5 becomes 100 and x
  // moves right by 50.
  box = {box.x + box.w * (1 - s.x) / 2, box.y + box.h * (1 - s.y) / 2, box.w * s.x, box.h * s.y};
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) {
    state.alpha *= group->alpha;
    state.interactable = state.interactable && group->interactable;
    state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
  }
  visit(object, box, state);
  for (Transform* child : object.transform().children()) Walk(child->gameObject(), box, state, visit);
}

}  // namespace

float UiScale(const backend::Backend& backend) {
  const float sx = static_cast<float>(backend.Width()) / kReferenceWidth;
  const float sy = static_cast<float>(backend.Height()) / kReferenceHeight;
  const float scale = std::min(sx, sy);
  // A window of zero size would give 0, and callers divide by the result.
  return scale > 0 ? scale : 1;
}

void ForEachUiElement(Engine& engine, const Visit& visit) {
  std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
  // Stable, so canvases with equal sortingOrder keep the order they were found in.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const float scale = UiScale(engine.backend());
  // The longer side can exceed the reference: a 1024 by 768 window has scale 0.8 and a screen of
  // 1280 by 960.
  const UiBox screen{0, 0, static_cast<float>(engine.backend().Width()) / scale,
                     static_cast<float>(engine.backend().Height()) / scale};
  for (Canvas* canvas : canvases) {
    // Nested canvases are drawn by their root canvas's walk.
    if (canvas->transform().parent() &&
        canvas->transform().parent()->gameObject().GetComponentInParent<Canvas>()) {
      continue;
    }
    Walk(canvas->gameObject(), screen, {}, visit);
  }
}

}  // namespace engine
