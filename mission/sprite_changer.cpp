/*
 * Polls the arsenal every frame and copies its weapon index into the image's sprite and alpha;
 * while either is absent, the last icon stays.
 */
#include "mission/sprite_changer.h"

#include "platform/kit/shooter_arsenal.h"

void SpriteChanger::Start() { myImage = GetComponent<engine::Image>(); }

void SpriteChanger::Update() {
  kit::ShooterArsenal* arsenal = playerArsenal.get();
  engine::Image* image = myImage.get();
  if (arsenal == nullptr || image == nullptr) return;
  weaponIndex = arsenal->currentWeapon;
  // With three images, -1 and 3 both count as an empty entry.
  const bool inList = weaponIndex >= 0 && weaponIndex < static_cast<int>(weaponImages.size());
  const std::shared_ptr<engine::Sprite> icon =
      inList ? weaponImages[static_cast<size_t>(weaponIndex)] : nullptr;
  if (icon) {
    image->color.a = 1;
    image->sprite = icon;
  } else {
    image->color.a = 0;
  }
}
