// The HUD icon of the weapon in the player's hands: each frame the arsenal's weapon index picks an icon from
// `weaponImages`; an empty entry makes the image fully transparent, keeping its sprite.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/image.h"
#include "platform/engine/sprite.h"

namespace kit {
class ShooterArsenal;
}

class SpriteChanger : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> weaponImages;  // one per weapon index
  engine::Handle<engine::Image> myImage;                      // taken at start
  engine::Handle<kit::ShooterArsenal> playerArsenal;
  int weaponIndex = 0;

  void Start() override;
  void Update() override;
};
