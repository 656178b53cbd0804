// Loading-picture tint by store platform.
#include "ads/hide_loading_image.h"

#include "ads/ad_empty.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"

// Sets the tint once, at start, so later changes to the two colours have no effect; without an
// Image nothing happens.
void HideLoadingImage::Start() {
  auto* image = GetComponent<engine::Image>();
  if (image == nullptr) return;
  image->color = AdEmpty::CurrentPlatform() == AdEmpty::platformName::MI ? hideColor : showColor;
}
