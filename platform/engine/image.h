// A sprite on the UI, tinted by `color`; filled images show `fillAmount` (0 to 1) of it.
#pragma once

#include <memory>

#include "platform/engine/component.h"
#include "platform/engine/setting_value.h"
#include "platform/engine/sprite.h"

namespace engine {

class Image : public Component {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Sprite> overrideSprite;  // shown instead of `sprite` while set
  Color color;
  Type type = Type::Simple;
  float fillAmount = 1;
  bool raycastTarget = true;

  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  // NaN counts as 1, the whole sprite.
  void set_fillAmount(float f) { fillAmount = SettingValue(f, 1, 0, 1); }
};

}  // namespace engine
