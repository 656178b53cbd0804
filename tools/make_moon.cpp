// Draws the mission sky's moon: a pale full disc with soft grey seas and a few craters, limb a little
// darker, transparent around it, as an RGBA PNG.
// Usage: make_moon OUTPUT.png [SIZE] (the repo keeps assets/textures/mission/moon.png at 128).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

struct Spot {
  double x, y, radius, depth;  // centre and radius in disc units (-1 to 1), how much darker
};

// Seas first (wide, faint), then craters (small, sharper).
const Spot kSpots[] = {
    {-0.30, -0.25, 0.38, 0.16}, {0.25, -0.35, 0.28, 0.13},  {0.10, 0.20, 0.30, 0.12},
    {-0.45, 0.35, 0.18, 0.10},  {0.50, 0.30, 0.10, 0.14},   {-0.10, 0.62, 0.07, 0.16},
    {0.35, 0.62, 0.05, 0.15},   {-0.62, -0.05, 0.06, 0.14},
};

double Smooth(double edge0, double edge1, double x) {
  const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

void Pixel(double x, double y, double pixel, uint8_t* out) {
  const double r = std::hypot(x, y);
  double shade = 1.0 - 0.18 * r * r * r;  // the limb darkens
  for (const Spot& s : kSpots)
    shade -= s.depth * (1 - Smooth(s.radius * 0.6, s.radius, std::hypot(x - s.x, y - s.y)));
  const double alpha = 1 - Smooth(1 - pixel, 1 + pixel, r);
  const double c = std::clamp(shade, 0.0, 1.0);
  out[0] = static_cast<uint8_t>(std::lround(255 * c * 0.98));
  out[1] = static_cast<uint8_t>(std::lround(255 * c * 0.97));
  out[2] = static_cast<uint8_t>(std::lround(255 * c * 0.90));
  out[3] = static_cast<uint8_t>(std::lround(255 * alpha));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_moon OUTPUT.png [SIZE]\n");
    return 2;
  }
  const int size = argc > 2 ? std::atoi(argv[2]) : 128;
  if (size < 8 || size > 4096) {
    std::fprintf(stderr, "make_moon: SIZE must be 8 to 4096\n");
    return 2;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
  // The disc leaves a pixel of clear margin so the texture's edge never cuts it.
  const double scale = 2.0 / (size - 2);
  for (int row = 0; row < size; ++row) {
    for (int col = 0; col < size; ++col) {
      Pixel((col + 0.5) * scale - 1 - scale, (row + 0.5) * scale - 1 - scale, scale,
            &rgba[(static_cast<size_t>(row) * size + col) * 4]);
    }
  }
  if (stbi_write_png(argv[1], size, size, 4, rgba.data(), size * 4) == 0) {
    std::fprintf(stderr, "make_moon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
