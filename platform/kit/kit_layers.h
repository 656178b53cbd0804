// The collision layers the kit's prefabs use, and the masks its rays and explosions see. The world (walls,
// floors, props, usable objects) stays on layer 0.
#pragma once

#include "platform/physics/raycast_hit.h"

namespace kit {

inline constexpr int kWorldLayer = 0;
inline constexpr int kPlayerLayer = 8;       // the player's movement capsule
inline constexpr int kNpcLayer = 9;          // NPC movement capsules: block movers, never bullets
inline constexpr int kHitZoneLayer = 10;     // NPC hit zones: met by shots and explosions only
inline constexpr int kProjectileLayer = 11;  // grenades and arrows

// What a shot meets: the world and hit zones (so an NPC's movement capsule never shields its zones).
inline constexpr uint32_t kShotMask = physics::LayerBit(kWorldLayer) | physics::LayerBit(kHitZoneLayer);
// What an NPC's sight ray meets: walls and the player.
inline constexpr uint32_t kSightMask = physics::LayerBit(kWorldLayer) | physics::LayerBit(kPlayerLayer);
// What an explosion reaches.
inline constexpr uint32_t kBlastMask = physics::LayerBit(kHitZoneLayer) | physics::LayerBit(kPlayerLayer);

}  // namespace kit
