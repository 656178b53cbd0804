// The HUD's ammunition text: the magazine and reserve of the weapon in hand (or its count), through
// KitHooks::AmmoLabel or the kit's own "12 / 60". The text, and its size, which follows the screen width, are
// rebuilt only when a number or the width changed since the last rebuild.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/text.h"
#include "platform/kit/kit_hooks.h"

namespace kit {

class ShooterArsenal;

class AmmoReadout : public engine::Component {
 public:
  engine::Handle<ShooterArsenal> arsenal;  // the one in the scene when not set
  engine::Handle<engine::Text> label;      // the Text on this object when not set
  float widthPerFontPoint = 40;            // font size = screen width / this

  void Start() override;
  void LateUpdate() override;

  int rebuilds() const { return rebuilds_; }

 private:
  void Rebuild(const AmmoNumbers& numbers, int width);
  bool built_ = false;
  AmmoNumbers shown_;
  int width_ = 0;
  int rebuilds_ = 0;
};

}  // namespace kit
