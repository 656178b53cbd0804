/*
 * Binds the two minimap component types and their public fields to string names in the given
 * registry, each field through a member pointer.
 */
#include "platform/minimap/minimap_types.h"

#include "platform/engine/type_registry.h"
#include "platform/minimap/minimap.h"
#include "platform/minimap/minimap_pin.h"

namespace minimap {

void RegisterMinimapTypes(engine::TypeRegistry& registry) {
  // The private madeMarker_ is left out, so whether the map made the marker stays runtime state
  // that registered fields cannot set.
  registry.Register<MinimapPin>("MinimapPin")
      .Field("markerImage", &MinimapPin::markerImage)
      .Field("markerSprite", &MinimapPin::markerSprite)
      .Field("markerColor", &MinimapPin::markerColor)
      .Field("markerSize", &MinimapPin::markerSize)
      .Field("clampToEdge", &MinimapPin::clampToEdge);
  registry.Register<Minimap>("Minimap")
      .Field("player", &Minimap::player)
      .Field("panel", &Minimap::panel)
      .Field("worldRadius", &Minimap::worldRadius)
      .Field("rotateWithPlayer", &Minimap::rotateWithPlayer)
      .Field("playerMarkerColor", &Minimap::playerMarkerColor)
      .Field("playerMarkerSize", &Minimap::playerMarkerSize);
}

}  // namespace minimap
