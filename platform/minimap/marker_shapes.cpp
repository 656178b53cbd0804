#include "platform/minimap/marker_shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine/texture.h"

namespace minimap {
namespace {

constexpr int kSize = 32;

// Coverage in [0, 1] for a pixel centre (x, y), y up, both in [-1, 1].
using Shape = std::function<float(float x, float y)>;

std::shared_ptr<engine::Sprite> Paint(const char* name, const Shape& coverage) {
  std::vector<uint8_t> rgba(kSize * kSize * 4, 255);
  for (int row = 0; row < kSize; ++row) {
    for (int col = 0; col < kSize; ++col) {
      const float x = (col + 0.5f) / kSize * 2 - 1, y = 1 - (row + 0.5f) / kSize * 2;
      rgba[(row * kSize + col) * 4 + 3] =
          static_cast<uint8_t>(std::clamp(coverage(x, y), 0.0f, 1.0f) * 255 + 0.5f);
    }
  }
  auto texture = std::make_shared<engine::Texture>(name, kSize, kSize, std::move(rgba));
  return engine::Sprite::Create(texture, {0, 0, kSize, kSize}, {0.5f, 0.5f});
}

// Antialiased edge: 1 inside, 0 outside, over about one pixel.
float Edge(float signedDistance) { return 0.5f - signedDistance * kSize / 2; }

// Negative inside a clockwise triangle: the largest of the distances to its edges' lines.
float TriangleDistance(engine::Vec2 a, engine::Vec2 b, engine::Vec2 c, engine::Vec2 p) {
  const auto outside = [p](engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 d = to - from;
    return -((p.x - from.x) * d.y - (p.y - from.y) * d.x) / glm::length(d);
  };
  return std::max({outside(a, b), outside(b, c), outside(c, a)});
}

}  // namespace

std::shared_ptr<engine::Sprite> MakeDotSprite() {
  return Paint("minimap dot", [](float x, float y) { return Edge(std::hypot(x, y) - 0.9f); });
}

std::shared_ptr<engine::Sprite> MakeArrowSprite() {
  // A dart, tip up: a triangle with a notch cut from its back (both clockwise).
  return Paint("minimap arrow", [](float x, float y) {
    const engine::Vec2 tip{0, 0.95f}, right{0.75f, -0.85f}, notch{0, -0.4f}, left{-0.75f, -0.85f};
    const engine::Vec2 p{x, y};
    // The cut runs on past the wings, so it leaves no sliver along the back edge.
    const engine::Vec2 cutRight = notch + (right - notch) * 2.0f, cutLeft = notch + (left - notch) * 2.0f;
    return Edge(
        std::max(TriangleDistance(tip, right, left, p), -TriangleDistance(notch, cutRight, cutLeft, p)));
  });
}

}  // namespace minimap
