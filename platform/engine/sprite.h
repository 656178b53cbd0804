// A rectangle of a texture shown by an Image. A sprite may have no texture: the UI then draws its colour
// only.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/engine/texture.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Sprite {
 public:
  Sprite(std::string name, std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot)
      : name_(std::move(name)), texture_(std::move(texture)), rect_(rect), pivot_(pivot) {}
  // The whole texture, pivot in the centre.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot);
  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_;
};

}  // namespace engine
