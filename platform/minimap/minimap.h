// The minimap panel: each frame it places the marker of every active MinimapPin around the player,
// `worldRadius` world units from the centre to the panel's edge, turned with the player's heading when
// `rotateWithPlayer`. Markers it makes are children of the panel, anchored at its centre: a dot for each pin
// without a sprite of its own, and the player's arrow in the middle (pointing up the map, the way the player
// looks, when the map turns). Drawing is the backend's.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/sprite.h"

namespace minimap {

class MinimapPin;

class Minimap : public engine::Component {
 public:
  engine::Handle<engine::GameObject> player;    // the object tagged "Player" when not set
  engine::Handle<engine::RectTransform> panel;  // the RectTransform on this object when not set
  float worldRadius = 60;
  bool rotateWithPlayer = true;
  engine::Color playerMarkerColor{0.95f, 0.97f, 1, 1};
  engine::Vec2 playerMarkerSize{20, 20};

  void Start() override;
  void LateUpdate() override;

  // Where a world position lands on the panel: pixels from its centre, unclamped.
  engine::Vec2 MapPosition(engine::Vec3 world) const;
  // Makes the pin's marker below the panel if it has none.
  void EnsureMarker(MinimapPin& pin);
  // Places the pin's marker from now on; pins that exist when the map starts are found by the map itself.
  void Track(MinimapPin& pin);
  // The player's marker, null until the map has started.
  engine::Image* playerMarker() const { return playerMarker_.get(); }

 private:
  void Place(MinimapPin& pin) const;
  engine::Image& MakeMarker(const std::string& name, engine::Vec2 size, engine::Color color,
                            std::shared_ptr<engine::Sprite> sprite);

  engine::Handle<engine::Image> playerMarker_;
  std::shared_ptr<engine::Sprite> dot_;
  // Every pin the map knows, active or not; a scene-wide search each frame cost more than the rest of the
  // map's work together.
  std::vector<engine::Handle<MinimapPin>> pins_;
};

}  // namespace minimap
