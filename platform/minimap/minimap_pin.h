// A world object's pin on the minimap: its marker is an Image with a RectTransform below the minimap panel.
// The game may scale the marker through its object's transform (markerRect()->transform().localScale). A
// marker the minimap made is hidden while the pin is inactive and destroyed with the pin.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/sprite.h"

namespace minimap {

class MinimapPin : public engine::Component {
 public:
  engine::Handle<engine::Image> markerImage;  // made by the minimap when not set
  std::shared_ptr<engine::Sprite> markerSprite;
  engine::Color markerColor{1, 0.85f, 0.2f, 1};
  engine::Vec2 markerSize{18, 18};
  bool clampToEdge = true;  // a pin beyond the map's range sits on its edge (else it is hidden)

  // The marker's rectangle, null until the marker exists.
  engine::RectTransform* markerRect() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class Minimap;
  void ShowMarker(bool show) const;
  bool madeMarker_ = false;
};

}  // namespace minimap
