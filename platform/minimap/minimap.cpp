/*
 * Shows tracked pins as markers on a UI panel centred on the player. Start fills in an unset panel
 * and player, makes the player's marker and tracks the pins already in the scene. Each LateUpdate
 * drops dead handles, makes markers still missing and places them through MapPosition, which turns
 * world x and z into panel units.
 */
#include "platform/minimap/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/minimap/marker_shapes.h"
#include "platform/minimap/minimap_pin.h"

namespace minimap {

void Minimap::Start() {
  if (!panel) panel = GetComponent<engine::RectTransform>();
  if (!player) player = engine().FindWithTag("Player");
  if (panel && !playerMarker_) {
    // A map that does not turn cannot show the heading with an upright arrow: a dot then.
    playerMarker_ = &MakeMarker("Player marker", playerMarkerSize, playerMarkerColor,
                                rotateWithPlayer ? MakeArrowSprite() : MakeDotSprite());
  }
  // Inactive pins are tracked as well, so one switched on later gets its marker from LateUpdate
  // without another call.
  for (MinimapPin* pin : engine().FindObjectsOfType<MinimapPin>(/*includeInactive=*/true)) Track(*pin);
}

void Minimap::Track(MinimapPin& pin) {
  const bool known = std::any_of(pins_.begin(), pins_.end(), [&](const auto& h) { return h.get() == &pin; });
  if (!known) pins_.emplace_back(&pin);
}

engine::Image& Minimap::MakeMarker(const std::string& name, engine::Vec2 size, engine::Color color,
                                   std::shared_ptr<engine::Sprite> sprite) {
  // `panel` is used unchecked, so a caller must test it first, as Start and EnsureMarker do.
  engine::GameObject& marker = engine().CreateGameObject(name, &panel->transform());
  auto* rect = marker.AddComponent<engine::RectTransform>();
  rect->sizeDelta = size;
  auto* image = marker.AddComponent<engine::Image>();
  image->sprite = std::move(sprite);
  image->color = color;
  image->raycastTarget = false;
  return *image;
}

engine::Vec2 Minimap::MapPosition(engine::Vec3 world) const {
  engine::RectTransform* rect = panel.get();
  engine::GameObject* centre = player.get();
  // A radius of zero would divide by zero below; the centre is the fallback.
  if (rect == nullptr || centre == nullptr || !(worldRadius > 0)) return {0, 0};
  const engine::Vec3 offset = world - centre->transform().position();
  engine::Vec2 local(offset.x, offset.z);
  if (rotateWithPlayer) {
    // The player's heading points up the map.
    const float yaw = glm::radians(engine::ToEulerDegrees(centre->transform().rotation()).y);
    // At yaw 90 forward is (1, 0) and right is (0, -1), so a pin 10 units along +X lands at (0,
    // 10), straight up.
    const engine::Vec2 forward(std::sin(yaw), std::cos(yaw));
    const engine::Vec2 right(std::cos(yaw), -std::sin(yaw));
    local = {glm::dot(local, right), glm::dot(local, forward)};
  }
  // The shorter side spans the radius: a 200 by 100 panel with radius 50 gives 1 panel unit per
  // world unit.
  return local * (std::min(rect->sizeDelta.x, rect->sizeDelta.y) * 0.5f / worldRadius);
}

void Minimap::EnsureMarker(MinimapPin& pin) {
  // A pin that already has an image keeps it, and `madeMarker_` is not set for it here.
  if (pin.markerImage || !panel) return;
  if (!pin.markerSprite && !dot_) dot_ = MakeDotSprite();
  engine::Image& image = MakeMarker(pin.gameObject().name() + " marker", pin.markerSize, pin.markerColor,
                                    pin.markerSprite ? pin.markerSprite : dot_);
  pin.markerImage = &image;
  pin.madeMarker_ = true;
  image.gameObject().SetActive(pin.isActiveAndEnabled());
  // Pins come and go all mission long; the player's marker stays on top of them.
  if (engine::Image* marker = playerMarker_.get()) marker->transform().SetAsLastSibling();
}

void Minimap::Place(MinimapPin& pin) const {
  engine::RectTransform* rect = pin.markerRect();
  if (rect == nullptr) return;
  engine::Vec2 at = MapPosition(pin.transform().position());
  const engine::Vec2 half = panel->sizeDelta * 0.5f;
  const bool inside = std::abs(at.x) <= half.x && std::abs(at.y) <= half.y;
  if (!inside && pin.clampToEdge) {
    // One factor for both axes keeps the direction: with half (100, 50), a pin at (200, 50)
    // shrinks by 0.5 to (100, 25). The 1e-6 guards the division for a pin lying on an axis.
    const float shrink =
        std::min(half.x / std::max(std::abs(at.x), 1e-6f), half.y / std::max(std::abs(at.y), 1e-6f));
    at *= shrink;
  }
  rect->anchoredPosition = at;
  // Only markers made here are shown and hidden.
  if (pin.madeMarker_) rect->gameObject().SetActive(inside || pin.clampToEdge);
}

void Minimap::LateUpdate() {
  if (!panel || !player) return;
  // Comes first because the loop dereferences each handle without a null check.
  std::erase_if(pins_, [](const engine::Handle<MinimapPin>& pin) { return !pin; });
  for (const engine::Handle<MinimapPin>& handle : pins_) {
    MinimapPin* pin = handle.get();
    if (!pin->isActiveAndEnabled()) continue;
    EnsureMarker(*pin);
    Place(*pin);
  }
}

}  // namespace minimap
