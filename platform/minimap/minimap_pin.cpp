#include "platform/minimap/minimap_pin.h"

#include "platform/engine/engine.h"
#include "platform/minimap/minimap.h"

namespace minimap {

engine::RectTransform* MinimapPin::markerRect() const {
  engine::Image* image = markerImage.get();
  return image != nullptr ? image->GetComponent<engine::RectTransform>() : nullptr;
}

void MinimapPin::Start() {
  // The marker exists from the first frame on, so the game can scale it as soon as it has the pin.
  if (auto* map = engine().FindObjectOfType<Minimap>()) {
    map->EnsureMarker(*this);
    map->Track(*this);
  }
}

void MinimapPin::OnEnable() { ShowMarker(true); }
void MinimapPin::OnDisable() { ShowMarker(false); }

void MinimapPin::OnDestroy() {
  if (engine::Image* image = markerImage.get(); image != nullptr && madeMarker_)
    engine().Destroy(image->gameObject());
}

void MinimapPin::ShowMarker(bool show) const {
  if (engine::Image* image = markerImage.get(); image != nullptr && madeMarker_)
    image->gameObject().SetActive(show);
}

}  // namespace minimap
