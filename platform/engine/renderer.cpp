#include "platform/engine/renderer.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/raw_image.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/text.h"

namespace engine {
namespace {

struct Box {
  float x, y, w, h;
};

Box Layout(const RectTransform* rect, Box parent) {
  if (rect == nullptr) return parent;
  float x0 = parent.x + parent.w * rect->anchorMin.x, x1 = parent.x + parent.w * rect->anchorMax.x;
  float y0 = parent.y + parent.h * rect->anchorMin.y, y1 = parent.y + parent.h * rect->anchorMax.y;
  float w = (x1 - x0) + rect->sizeDelta.x, h = (y1 - y0) + rect->sizeDelta.y;
  float cx = x0 + (x1 - x0) * rect->pivot.x + rect->anchoredPosition.x;
  float cy = y0 + (y1 - y0) * rect->pivot.y + rect->anchoredPosition.y;
  return {cx - w * rect->pivot.x, cy - h * rect->pivot.y, w, h};
}

void Walk(GameObject& object, Box parent, float alpha, backend::DrawList& out) {
  if (!object.activeInHierarchy()) return;
  Box box = Layout(object.GetComponent<RectTransform>(), parent);
  const Vec3 s = object.transform().localScale;
  box = {box.x + box.w * (1 - s.x) / 2, box.y + box.h * (1 - s.y) / 2, box.w * s.x, box.h * s.y};
  if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha;
  if (auto* image = object.GetComponent<Image>(); image && image->enabled()) {
    backend::DrawRect r{box.x,          box.y,          box.w,          box.h,
                        image->color.r, image->color.g, image->color.b, image->color.a * alpha};
    if (image->type == Image::Type::Filled) r.fill = image->fillAmount;
    if (auto& sprite = image->activeSprite(); sprite && sprite->texture()) {
      r.rgba = &sprite->texture()->pixels();
      r.textureWidth = sprite->texture()->width();
      r.textureHeight = sprite->texture()->height();
      r.textureId = sprite->texture()->id();
    }
    out.rects.push_back(r);
  }
  if (auto* raw = object.GetComponent<RawImage>(); raw && raw->enabled()) {
    backend::DrawRect r{box.x,        box.y,        box.w,        box.h,
                        raw->color.r, raw->color.g, raw->color.b, raw->color.a * alpha};
    if (raw->texture) {
      r.rgba = &raw->texture->pixels();
      r.textureWidth = raw->texture->width();
      r.textureHeight = raw->texture->height();
      r.textureId = raw->texture->id();
    }
    out.rects.push_back(r);
  }
  if (auto* text = object.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
    out.texts.push_back({text->text, box.x, box.y, box.w, box.h, static_cast<float>(text->fontSize),
                         text->color.r, text->color.g, text->color.b, text->color.a * alpha,
                         static_cast<int>(text->alignment)});
    out.textAfterRect.push_back(out.rects.size());
  }
  for (Transform* child : object.transform().children()) Walk(child->gameObject(), box, alpha, out);
}

}  // namespace

void BuildDrawList(Engine& engine, backend::DrawList& out) {
  glm::mat4 identity(1);
  std::copy_n(glm::value_ptr(identity), 16, out.view);
  std::copy_n(glm::value_ptr(identity), 16, out.projection);
  std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  Box screen{0, 0, static_cast<float>(engine.backend().Width()),
             static_cast<float>(engine.backend().Height())};
  for (Canvas* canvas : canvases) {
    // Nested canvases are drawn by their root canvas's walk.
    if (canvas->transform().parent() &&
        canvas->transform().parent()->gameObject().GetComponentInParent<Canvas>()) {
      continue;
    }
    Walk(canvas->gameObject(), screen, 1.0f, out);
  }
}

}  // namespace engine
