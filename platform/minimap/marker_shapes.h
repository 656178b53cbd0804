// The minimap's own marker pictures, made by code: a round dot for pins and an arrow for the player, white
// on transparent so an Image's colour tints them.
#pragma once

#include <memory>

#include "platform/engine/sprite.h"

namespace minimap {

std::shared_ptr<engine::Sprite> MakeDotSprite();
// Points up the map (the player's heading when the map turns with it).
std::shared_ptr<engine::Sprite> MakeArrowSprite();

}  // namespace minimap
