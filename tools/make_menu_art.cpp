// Draws the main menu's pictures as PNG files: the five shop weapons, the three maps, the five missions,
// the tab buttons, the lock and equipped markers, the gold coin and the menu background. Every shape is
// ours, built from rectangles, circles and polygons with 4x4 supersampling, so each run writes the same
// bytes. Usage: make_menu_art OUTPUT_DIR (the repo keeps them in assets/textures/menu).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Channels run from 0 to 1, and the colour is not premultiplied by alpha. Alpha defaults to 1, so
// a three-number initialiser gives an opaque colour.
struct Rgba {
  float r, g, b, a = 1;
};

// Linear blend: t = 0 returns a and t = 1 returns b, and t is not clamped. Alpha is blended too,
// so two opaque colours stay opaque. Mixing red 0.98 with 0.5 at t = 0.4 gives 0.788.
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Coordinates are in a 0..1 square per axis, y up, so the drawings do not depend on the picture's size.
using Inside = std::function<bool(float x, float y)>;

struct Point {
  float x, y;
};

// Edges are inclusive. The corners must come in rising order: with x0 above x1 or y0 above y1 no
// point passes and nothing is drawn.
Inside Rect(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

// The radius is measured in picture heights; scaling dx by the aspect keeps the circle round in a
// wide picture. At 320x160 a radius of 0.46 is 73.6 pixels both ways. Passing a smaller aspect
// than the picture's stretches the shape sideways, which Map uses for its dunes.
Inside Circle(float cx, float cy, float radius, float aspect) {
  return [=](float x, float y) {
    float dx = (x - cx) * aspect, dy = y - cy;
    return dx * dx + dy * dy <= radius * radius;
  };
}

// The returned test holds its own copies of both circles, so it stays valid after this call. The
// inner radius must be the smaller one, or the ring is empty.
Inside Ring(float cx, float cy, float outer, float inner, float aspect) {
  Inside out = Circle(cx, cy, outer, aspect), in = Circle(cx, cy, inner, aspect);
  return [=](float x, float y) { return out(x, y) && !in(x, y); };
}

// Even-odd rule.
Inside Polygon(std::vector<Point> points) {
  return [points = std::move(points)](float x, float y) {
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is tested without repeating the
    // first point. With no points the loop never runs and everything counts as outside.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Point& a = points[i];
      const Point& b = points[j];
      // Flips once for each edge crossed by a ray going right from (x, y). The first test is true
      // only when the edge's ends lie on different sides of y, so the division never sees a
      // horizontal edge. Its strict comparison also counts a vertex shared by two edges
      // consistently.
      if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
  };
}

// A canvas stored row by row, top row first. It starts fully transparent, and later shapes cover
// earlier ones, so the order of the drawing calls is part of each picture.
class Picture {
 public:
  Picture(int width, int height)
      : width_(width), height_(height), pixels_(width * height, Rgba{0, 0, 0, 0}) {}

  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }

  // Top to bottom colour gradient over the whole picture.
  void Gradient(Rgba top, Rgba bottom) {
    for (int py = 0; py < height_; ++py) {
      // The last row gets exactly t = 1; the max avoids dividing by zero in a picture one row
      // high.
      float t = static_cast<float>(py) / static_cast<float>(std::max(1, height_ - 1));
      // This replaces the pixel, alpha included, so a gradient must come before any Fill that
      // should remain visible.
      for (int px = 0; px < width_; ++px) pixels_[py * width_ + px] = Mix(top, bottom, t);
    }
  }

  // Tests every pixel at 16 points and blends the colour in by the share that hit, which smooths
  // the edges. There is no bounding box: one shape on a 320x180 picture costs 921,600 tests.
  void Fill(const Inside& shape, Rgba colour) {
    constexpr int kSamples = 4;
    for (int py = 0; py < height_; ++py) {
      for (int px = 0; px < width_; ++px) {
        int hits = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            // Samples sit at the centres of a 4x4 grid, at 0.125, 0.375, 0.625 and 0.875 of the
            // pixel.
            float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / width_;
            // Rows count downwards while shapes use y up, hence the flip: row 0 lands just under y
            // = 1.
            float y = 1 - (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / height_;
            hits += shape(x, y) ? 1 : 0;
          }
        }
        if (hits == 0) continue;
        // Partial cover acts as extra transparency: 8 hits of 16 with alpha 0.5 give 0.25.
        float coverage = colour.a * static_cast<float>(hits) / (kSamples * kSamples);
        Rgba& under = pixels_[py * width_ + px];
        float alpha = coverage + under.a * (1 - coverage);
        // A fully transparent colour over an empty pixel gives alpha 0, which blend would divide
        // by.
        if (alpha <= 0) continue;
        auto blend = [&](float top, float bottom) {
          // Dividing by the resulting alpha keeps the stored colour unmultiplied. A half-covered
          // edge over an empty pixel gives top * 0.5 / 0.5, the full colour at alpha 0.5, so edges
          // get no dark fringe.
          return (top * coverage + bottom * under.a * (1 - coverage)) / alpha;
        };
        // All four values are computed before the assignment, so each blend still reads the old
        // alpha.
        under = {blend(colour.r, under.r), blend(colour.g, under.g), blend(colour.b, under.b), alpha};
      }
    }
  }

  bool Write(const std::filesystem::path& file) const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    auto byte = [](float v) {
      // Clamping comes first because a value outside 0 to 255 would not fit the byte. Rounding
      // turns 0.5 into 128.
      return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (const Rgba& p : pixels_) {
      bytes.push_back(byte(p.r));
      bytes.push_back(byte(p.g));
      bytes.push_back(byte(p.b));
      bytes.push_back(byte(p.a));
    }
    // Four channels with no padding between rows, so the stride is width times 4. The library
    // returns 0 on failure, which becomes false here.
    return stbi_write_png(file.string().c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
  }

 private:
  int width_, height_;
  std::vector<Rgba> pixels_;
};

constexpr Rgba kSteel{0.78f, 0.80f, 0.84f};
constexpr Rgba kGunmetal{0.22f, 0.24f, 0.28f};
constexpr Rgba kWood{0.55f, 0.34f, 0.18f};
constexpr Rgba kGold{0.98f, 0.78f, 0.22f};

// A weapon on a dark plate: body, barrel, grip and, by kind, a stock, a magazine and a scope.
struct WeaponShape {
  const char* file;
  Rgba plate;
  // Must exceed 0.60, where Weapon starts the barrel, or the barrel's rectangle is empty.
  float barrelEnd;  // how far right the barrel reaches
  bool stock, longMagazine, scope, pump;
};

Picture Weapon(const WeaponShape& w) {
  Picture p(320, 160);
  p.Gradient(Mix(w.plate, {1, 1, 1}, 0.15f), Mix(w.plate, {0, 0, 0}, 0.45f));
  const float a = p.aspect();
  p.Fill(Circle(0.5f, 0.5f, 0.46f, a), {1, 1, 1, 0.06f});
  p.Fill(Rect(0.30f, 0.50f, 0.62f, 0.66f), kGunmetal);                                           // receiver
  // Starts at 0.60, inside the receiver that ends at 0.62, so no gap shows between them.
  p.Fill(Rect(0.60f, 0.56f, w.barrelEnd, 0.62f), kGunmetal);                                     // barrel
  p.Fill(Rect(0.30f, 0.64f, 0.60f, 0.67f), kSteel);                                              // top rail
  p.Fill(Polygon({{0.34f, 0.51f}, {0.42f, 0.51f}, {0.38f, 0.22f}, {0.30f, 0.24f}}), kGunmetal);  // grip
  p.Fill(Rect(0.42f, 0.42f, 0.50f, 0.51f), kGunmetal);  // trigger guard
  if (w.stock) p.Fill(Polygon({{0.31f, 0.64f}, {0.31f, 0.50f}, {0.10f, 0.40f}, {0.08f, 0.62f}}), kWood);
  if (w.longMagazine)
    p.Fill(Polygon({{0.48f, 0.51f}, {0.55f, 0.51f}, {0.60f, 0.26f}, {0.53f, 0.25f}}), kSteel);
  if (w.scope) {
    p.Fill(Rect(0.38f, 0.70f, 0.60f, 0.78f), kGunmetal);
    p.Fill(Circle(0.60f, 0.74f, 0.045f, a), kSteel);
  }
  if (w.pump) p.Fill(Rect(0.64f, 0.50f, 0.78f, 0.56f), kWood);
  // Drawn last to cap the barrel's tip, standing 0.01 above and below it.
  p.Fill(Rect(w.barrelEnd - 0.02f, 0.55f, w.barrelEnd, 0.63f), kSteel);  // muzzle
  return p;
}

Picture Map(int kind) {
  Picture p(320, 180);
  const float a = p.aspect();
  // Kinds 0 and 1 are matched exactly; any other value draws the snow mountains.
  if (kind == 0) {  // the city at dusk
    p.Gradient({0.98f, 0.55f, 0.30f}, {0.25f, 0.15f, 0.35f});
    p.Fill(Circle(0.75f, 0.62f, 0.12f, a), {1.0f, 0.85f, 0.45f});
    // One height per building; the loop below must run as many times as there are entries.
    const float roofs[] = {0.45f, 0.62f, 0.38f, 0.70f, 0.52f, 0.58f, 0.42f, 0.66f};
    for (int i = 0; i < 8; ++i) {
      // A step of 0.122 with a width of 0.11 leaves narrow gaps, and the eighth building ends at
      // 0.984, inside the picture.
      float x0 = 0.02f + i * 0.122f;
      p.Fill(Rect(x0, 0, x0 + 0.11f, roofs[i]), {0.12f, 0.10f, 0.18f});
      // The 0.06 margin keeps a window 0.04 high below the roof. A roof at 0.38 gets rows at 0.08,
      // 0.17 and 0.26; the next, 0.35, is past the limit of 0.32.
      for (float wy = 0.08f; wy < roofs[i] - 0.06f; wy += 0.09f) {
        p.Fill(Rect(x0 + 0.02f, wy, x0 + 0.04f, wy + 0.04f), {1.0f, 0.85f, 0.4f, 0.8f});
        p.Fill(Rect(x0 + 0.07f, wy, x0 + 0.09f, wy + 0.04f), {1.0f, 0.85f, 0.4f, 0.5f});
      }
    }
  } else if (kind == 1) {  // the desert
    p.Gradient({0.45f, 0.75f, 0.95f}, {0.95f, 0.85f, 0.60f});
    p.Fill(Circle(0.22f, 0.75f, 0.10f, a), {1.0f, 0.95f, 0.70f});
    // The centre lies below the picture, so only the cap shows, peaking at -0.55 + 0.95 = 0.40.
    // Half the aspect makes it twice as wide.
    p.Fill(Circle(0.30f, -0.55f, 0.95f, a * 0.5f), {0.90f, 0.68f, 0.35f});
    p.Fill(Circle(0.85f, -0.60f, 0.90f, a * 0.45f), {0.80f, 0.56f, 0.28f});
    p.Fill(Polygon({{0.55f, 0.30f}, {0.70f, 0.30f}, {0.625f, 0.50f}}), {0.70f, 0.50f, 0.26f});
  } else {  // the snow mountains
    p.Gradient({0.60f, 0.75f, 0.92f}, {0.90f, 0.94f, 0.98f});
    p.Fill(Polygon({{0.0f, 0.1f}, {0.32f, 0.85f}, {0.62f, 0.1f}}), {0.42f, 0.48f, 0.60f});
    p.Fill(Polygon({{0.38f, 0.1f}, {0.70f, 0.72f}, {1.0f, 0.1f}}), {0.50f, 0.56f, 0.68f});
    // The snow cap shares the summit point (0.32, 0.85) and must move with it. Its fourth point
    // notches the lower edge.
    p.Fill(Polygon({{0.24f, 0.66f}, {0.32f, 0.85f}, {0.40f, 0.66f}, {0.32f, 0.70f}}), {1, 1, 1});
    p.Fill(Polygon({{0.63f, 0.56f}, {0.70f, 0.72f}, {0.77f, 0.56f}, {0.70f, 0.60f}}), {1, 1, 1});
    // Drawn last, and up to 0.12, to cover the mountains' feet at 0.1.
    p.Fill(Rect(0, 0, 1, 0.12f), {0.96f, 0.97f, 1.0f});
  }
  return p;
}

// A mission badge: a coloured disc with the mission's sign.
Picture Mission(int index) {
  const Rgba colours[] = {{0.20f, 0.55f, 0.35f},
                          {0.25f, 0.45f, 0.75f},
                          {0.70f, 0.45f, 0.15f},
                          {0.60f, 0.25f, 0.55f},
                          {0.75f, 0.22f, 0.22f}};
  Picture p(128, 128);
  // The index must be 0 to 4; it is not checked before this read, although the switch has a
  // default.
  const Rgba c = colours[index];
  p.Fill(Circle(0.5f, 0.5f, 0.47f, 1), Mix(c, {0, 0, 0}, 0.35f));
  p.Fill(Circle(0.5f, 0.5f, 0.42f, 1), c);
  const Rgba sign{0.97f, 0.95f, 0.90f};
  switch (index) {
    case 0:  // the document
      p.Fill(Rect(0.32f, 0.22f, 0.68f, 0.78f), sign);
      // Painting in the disc's colour makes the text lines look cut out of the page.
      for (float y : {0.62f, 0.52f, 0.42f, 0.32f}) p.Fill(Rect(0.38f, y, 0.62f, y + 0.04f), c);
      break;
    case 1:  // the crosshair
      p.Fill(Ring(0.5f, 0.5f, 0.26f, 0.20f, 1), sign);
      p.Fill(Rect(0.47f, 0.18f, 0.53f, 0.82f), sign);
      p.Fill(Rect(0.18f, 0.47f, 0.82f, 0.53f), sign);
      break;
    case 2:  // the compound
      p.Fill(Polygon({{0.22f, 0.55f}, {0.5f, 0.78f}, {0.78f, 0.55f}}), sign);
      p.Fill(Rect(0.28f, 0.24f, 0.72f, 0.55f), sign);
      p.Fill(Rect(0.44f, 0.24f, 0.56f, 0.42f), c);
      break;
    case 3:  // the star
      // Outer and inner points alternate around the outline; the even-odd test handles the concave
      // corners.
      p.Fill(Polygon({{0.5f, 0.82f},
                      {0.58f, 0.58f},
                      {0.82f, 0.58f},
                      {0.62f, 0.44f},
                      {0.70f, 0.20f},
                      {0.5f, 0.35f},
                      {0.30f, 0.20f},
                      {0.38f, 0.44f},
                      {0.18f, 0.58f},
                      {0.42f, 0.58f}}),
             sign);
      break;
    default:  // the warning triangle
      p.Fill(Polygon({{0.5f, 0.80f}, {0.80f, 0.24f}, {0.20f, 0.24f}}), sign);
      p.Fill(Rect(0.47f, 0.40f, 0.53f, 0.64f), c);
      p.Fill(Rect(0.47f, 0.30f, 0.53f, 0.35f), c);
      break;
  }
  return p;
}

Picture Tab(bool tapped, bool missions) {
  Picture p(256, 80);
  if (tapped) {
    p.Gradient({0.95f, 0.65f, 0.20f}, {0.80f, 0.45f, 0.10f});
  } else {
    p.Gradient({0.30f, 0.33f, 0.38f}, {0.18f, 0.20f, 0.24f});
  }
  const Rgba icon = tapped ? Rgba{1, 1, 1} : Rgba{0.70f, 0.72f, 0.76f};
  if (missions) {
    // The edges along x = 0.10 cancel out between y = 0.20 and 0.60, so only the pennant from 0.60
    // to 0.80 is filled. The next rectangle draws the pole.
    p.Fill(Polygon({{0.10f, 0.20f}, {0.10f, 0.80f}, {0.22f, 0.70f}, {0.10f, 0.60f}}), icon);  // a flag
    p.Fill(Rect(0.09f, 0.15f, 0.11f, 0.82f), icon);
  } else {
    p.Fill(Rect(0.07f, 0.25f, 0.23f, 0.65f), icon);  // a crate
    p.Fill(Rect(0.07f, 0.43f, 0.23f, 0.47f), tapped ? Rgba{0.85f, 0.50f, 0.12f} : Rgba{0.22f, 0.24f, 0.28f});
  }
  p.Fill(Rect(0, 0, 1, 0.06f), {0, 0, 0, 0.35f});
  return p;
}

Picture Lock() {
  Picture p(96, 96);
  // The ring goes first so that the body, reaching up to 0.60, hides its lower part and leaves an
  // arch.
  p.Fill(Ring(0.5f, 0.62f, 0.22f, 0.14f, 1), {0.85f, 0.87f, 0.90f});
  p.Fill(Rect(0.22f, 0.15f, 0.78f, 0.60f), {0.85f, 0.70f, 0.25f});
  p.Fill(Circle(0.5f, 0.42f, 0.07f, 1), {0.25f, 0.20f, 0.10f});
  p.Fill(Rect(0.47f, 0.24f, 0.53f, 0.40f), {0.25f, 0.20f, 0.10f});
  return p;
}

Picture Equipped() {
  Picture p(96, 96);
  p.Fill(Circle(0.5f, 0.5f, 0.46f, 1), {0.20f, 0.65f, 0.35f});
  p.Fill(
      Polygon(
          {{0.24f, 0.52f}, {0.32f, 0.60f}, {0.44f, 0.46f}, {0.70f, 0.74f}, {0.78f, 0.66f}, {0.44f, 0.30f}}),
      {1, 1, 1});
  return p;
}

Picture Coin() {
  Picture p(64, 64);
  p.Fill(Circle(0.5f, 0.5f, 0.46f, 1), Mix(kGold, {0.5f, 0.3f, 0}, 0.4f));
  p.Fill(Circle(0.5f, 0.5f, 0.38f, 1), kGold);
  p.Fill(Rect(0.44f, 0.28f, 0.56f, 0.72f), Mix(kGold, {0.5f, 0.3f, 0}, 0.4f));
  return p;
}

Picture Background() {
  Picture p(320, 180);
  p.Gradient({0.10f, 0.13f, 0.18f}, {0.03f, 0.04f, 0.06f});
  const float a = p.aspect();
  p.Fill(Ring(0.78f, 0.55f, 0.30f, 0.29f, a), {0.40f, 0.55f, 0.50f, 0.25f});
  p.Fill(Ring(0.78f, 0.55f, 0.20f, 0.19f, a), {0.40f, 0.55f, 0.50f, 0.25f});
  p.Fill(Rect(0.78f - 0.002f, 0.15f, 0.78f + 0.002f, 0.95f), {0.40f, 0.55f, 0.50f, 0.20f});
  p.Fill(Rect(0.55f, 0.55f - 0.004f, 1.0f, 0.55f + 0.004f), {0.40f, 0.55f, 0.50f, 0.20f});
  for (int i = 0; i < 12; ++i) {
    float y = 0.05f + i * 0.08f;
    // Only 0.54 of a pixel high, so the samples give partial cover and the line is fainter than
    // its alpha of 0.025.
    p.Fill(Rect(0, y, 1, y + 0.003f), {1, 1, 1, 0.025f});
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  // This overload reports through ec instead of throwing, and an existing directory is no error.
  // If the directory cannot be made, the first Write fails and ends the run.
  std::filesystem::create_directories(dir, ec);

  // Shop order: weapon i is the arsenal's slot i + 2.
  const WeaponShape weapons[] = {
      {"weapon_0.png", {0.30f, 0.38f, 0.50f}, 0.72f, false, false, false, false},  // pistol
      {"weapon_1.png", {0.28f, 0.45f, 0.40f}, 0.80f, false, true, false, false},   // SMG
      {"weapon_2.png", {0.50f, 0.36f, 0.26f}, 0.90f, true, false, false, true},    // shotgun
      {"weapon_3.png", {0.36f, 0.40f, 0.26f}, 0.88f, true, true, false, false},    // assault rifle
      {"weapon_4.png", {0.40f, 0.28f, 0.45f}, 0.96f, true, false, true, false},    // sniper rifle
  };
  // Pairs a file name with a deferred drawing call, so each picture is made only when its turn to
  // be written comes.
  struct Output {
    std::string file;
    std::function<Picture()> draw;
  };
  std::vector<Output> outputs;
  // Capturing by reference works because w refers to an element of weapons, which lives until main
  // returns. The loops below copy i instead, since it is gone by the time the pictures are drawn.
  for (const auto& w : weapons) outputs.push_back({w.file, [&w] { return Weapon(w); }});
  for (int i = 0; i < 3; ++i)
    outputs.push_back({"map_" + std::to_string(i) + ".png", [i] { return Map(i); }});
  for (int i = 0; i < 5; ++i)
    outputs.push_back({"mission_" + std::to_string(i) + ".png", [i] { return Mission(i); }});
  outputs.push_back({"tab_inventory_on.png", [] { return Tab(true, false); }});
  outputs.push_back({"tab_inventory_off.png", [] { return Tab(false, false); }});
  outputs.push_back({"tab_missions_on.png", [] { return Tab(true, true); }});
  outputs.push_back({"tab_missions_off.png", [] { return Tab(false, true); }});
  outputs.push_back({"lock.png", Lock});
  outputs.push_back({"equipped.png", Equipped});
  outputs.push_back({"coin.png", Coin});
  outputs.push_back({"background.png", Background});
  // Stops at the first failure with exit code 1, leaving the files already written in place; wrong
  // usage returns 2.
  for (const auto& out : outputs) {
    if (!out.draw().Write(dir / out.file)) {
      std::fprintf(stderr, "cannot write %s into %s\n", out.file.c_str(), dir.c_str());
      return 1;
    }
  }
  return 0;
}
