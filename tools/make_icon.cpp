// Draws the desktop icon: a buff case file with a tab and a red sight over it, as an RGBA PNG.
// Usage: make_icon OUTPUT.png [SIZE] (the repo keeps packaging/dossier.png at 256).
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

struct Rgba {
  double r, g, b, a;
};

// Shapes in a unit square (0,0 top left); each returns how much of the pixel centre at (x, y) it covers,
// softened over `edge` so the outline is smooth at any size.
using Shape = double (*)(double x, double y, double edge);

double Cover(double distanceInside, double edge) { return std::clamp(distanceInside / edge + 0.5, 0.0, 1.0); }

double RoundedBox(double x, double y, double left, double top, double right, double bottom, double radius,
                  double edge) {
  const double cx = std::clamp(x, left + radius, right - radius);
  const double cy = std::clamp(y, top + radius, bottom - radius);
  return Cover(radius - std::hypot(x - cx, y - cy), edge);
}

double Ring(double x, double y, double cx, double cy, double radius, double width, double edge) {
  return Cover(width / 2 - std::abs(std::hypot(x - cx, y - cy) - radius), edge);
}

double Bar(double x, double y, double left, double top, double right, double bottom, double edge) {
  return Cover(std::min({x - left, right - x, y - top, bottom - y}), edge);
}

struct Layer {
  Shape shape;
  Rgba colour;
};

const Layer kLayers[] = {
    // The folder's back, its tab, then the front cover a little lower and lighter.
    {[](double x, double y, double e) { return RoundedBox(x, y, 0.08, 0.20, 0.92, 0.86, 0.05, e); },
     {0.62, 0.47, 0.27, 1}},
    {[](double x, double y, double e) { return RoundedBox(x, y, 0.10, 0.13, 0.45, 0.30, 0.04, e); },
     {0.62, 0.47, 0.27, 1}},
    {[](double x, double y, double e) { return RoundedBox(x, y, 0.08, 0.30, 0.92, 0.88, 0.05, e); },
     {0.83, 0.69, 0.45, 1}},
    // A label strip on the cover.
    {[](double x, double y, double e) { return Bar(x, y, 0.18, 0.40, 0.56, 0.46, e); },
     {0.96, 0.93, 0.85, 1}},
    // The sight: a ring and four ticks that stop short of the centre.
    {[](double x, double y, double e) { return Ring(x, y, 0.62, 0.62, 0.20, 0.045, e); },
     {0.75, 0.08, 0.08, 1}},
    {[](double x, double y, double e) {
       return std::max({Bar(x, y, 0.605, 0.36, 0.635, 0.52, e), Bar(x, y, 0.605, 0.72, 0.635, 0.88, e),
                        Bar(x, y, 0.36, 0.605, 0.52, 0.635, e), Bar(x, y, 0.72, 0.605, 0.88, 0.635, e)});
     },
     {0.75, 0.08, 0.08, 1}},
};

// "Over" compositing of each layer onto a transparent canvas.
std::vector<std::uint8_t> Draw(int size) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(size) * size * 4);
  const double edge = 1.0 / size;
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const double x = (px + 0.5) / size, y = (py + 0.5) / size;
      Rgba out{0, 0, 0, 0};
      for (const Layer& layer : kLayers) {
        const double a = layer.colour.a * layer.shape(x, y, edge);
        out.r = layer.colour.r * a + out.r * (1 - a);
        out.g = layer.colour.g * a + out.g * (1 - a);
        out.b = layer.colour.b * a + out.b * (1 - a);
        out.a = a + out.a * (1 - a);
      }
      // Stored straight, not premultiplied, as PNG wants.
      std::uint8_t* p = &pixels[(static_cast<size_t>(py) * size + px) * 4];
      const double unpremultiply = out.a > 0 ? 1 / out.a : 0;
      for (double channel : {out.r * unpremultiply, out.g * unpremultiply, out.b * unpremultiply, out.a}) {
        *p++ = static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255));
      }
    }
  }
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_icon OUTPUT.png [SIZE]\n");
    return 2;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "make_icon: SIZE is 16 to 1024\n");
    return 2;
  }
  const auto pixels = Draw(size);
  if (stbi_write_png(argv[1], size, size, 4, pixels.data(), size * 4) == 0) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
