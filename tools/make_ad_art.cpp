// Draws the ad layer's pictures: the three illustrations the loader reads from the streaming-assets folder
// (MainBG: a night skyline; Loading1 and Loading2: the dossier on the desk and the target map), the chest of
// the chest panel and the cross-promotion icons. The output is the same bytes on every run.
//   make_ad_art STREAMING_DIR TEXTURES_DIR   (assets/streaming assets/textures/ads)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// Paints seven PNG pictures from code alone: a picture function makes a Canvas, lays shapes on it
// from back to front and returns it, and main passes it to Write for saving as 8-bit RGBA. The
// shapes come down to a coverage per pixel that Blend composites over what is there, so the order
// of calls is the stacking order. VerticalGradient overwrites pixels instead and has to come
// before the shapes. Pictures with random detail start their own Dice, so one picture's draws do
// not disturb another's, while an extra draw moves what follows it in the same picture.
struct Rgba {
  float r, g, b, a = 1;
};

Rgba Mix(Rgba x, Rgba y, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// A picture in floats, origin top-left; shapes blend over what is there.
class Canvas {
 public:
  Canvas(int width, int height, Rgba fill)
      : w_(width), h_(height), px_(static_cast<size_t>(width) * height, fill) {}
  int width() const { return w_; }
  int height() const { return h_; }

  void Blend(int x, int y, Rgba c, float coverage = 1) {
    // Clipping here lets shapes hang over the edge, such as the first building of a skyline, which
    // starts at x = -10.
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Rgba& d = px_[static_cast<size_t>(y) * w_ + x];
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    // "Over" compositing with straight alpha. Half-opaque white on opaque black gives 0.5 grey
    // with alpha 1; on an empty pixel `d.a` is 0, so the colour stays pure and just the alpha is
    // partial, which avoids dark fringes on the transparent icons.
    const float out = a + d.a * (1 - a);
    // Both layers are fully transparent here, and the division below would be by zero.
    if (out <= 0) return;
    d = {(c.r * a + d.r * d.a * (1 - a)) / out, (c.g * a + d.g * d.a * (1 - a)) / out,
         (c.b * a + d.b * d.a * (1 - a)) / out, out};
  }
  // Dividing by `h_ - 1` makes the last row exactly `bottom`; the canvas needs at least two rows.
  void VerticalGradient(Rgba top, Rgba bottom) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        px_[static_cast<size_t>(y) * w_ + x] = Mix(top, bottom, float(y) / (h_ - 1));
  }
  void Rect(float x0, float y0, float x1, float y1, Rgba c) {
    for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
      for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x)
        Blend(x, y, c, Cover(x, y, x0, y0, x1, y1));
  }
  // A rectangle with round corners of radius `r`, edges smoothed over one pixel.
  void RoundRect(float x0, float y0, float x1, float y1, float r, Rgba c) {
    for (int y = int(y0) - 1; y <= int(y1) + 1; ++y)
      for (int x = int(x0) - 1; x <= int(x1) + 1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        // How far the pixel lies beyond the inner box, which is the rectangle shrunk by `r`;
        // inside it both distances are 0 and the coverage is full for `r` of 0.5 or more. For x
        // from 28 to 228 and `r` 28 the inner half width is 72, so a pixel centre at 220.5 gives
        // 92.5 - 72 = 20.5.
        const float qx = std::max(std::abs(px - (x0 + x1) / 2) - ((x1 - x0) / 2 - r), 0.0f);
        const float qy = std::max(std::abs(py - (y0 + y1) / 2) - ((y1 - y0) / 2 - r), 0.0f);
        Blend(x, y, c, std::clamp(r - std::hypot(qx, qy) + 0.5f, 0.0f, 1.0f));
      }
  }
  void Disc(float cx, float cy, float radius, Rgba c) {
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
      for (int x = int(cx - radius) - 1; x <= int(cx + radius) + 1; ++x) {
        const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
        Blend(x, y, c, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
      }
  }
  void Ring(float cx, float cy, float radius, float thickness, Rgba c) {
    for (int y = int(cy - radius - thickness) - 1; y <= int(cy + radius + thickness) + 1; ++y)
      for (int x = int(cx - radius - thickness) - 1; x <= int(cx + radius + thickness) + 1; ++x) {
        // The stroke is centred on `radius`: radius 60 with thickness 6 covers distances 57 to 63.
        const float d = std::abs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius);
        Blend(x, y, c, std::clamp(thickness / 2 - d + 0.5f, 0.0f, 1.0f));
      }
  }
  // A filled triangle, sampled at pixel centres.
  void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Rgba c) {
    const int x0 = int(std::min({ax, bx, cx})), x1 = int(std::max({ax, bx, cx})) + 1;
    const int y0 = int(std::min({ay, by, cy})), y1 = int(std::max({ay, by, cy})) + 1;
    // The sign tells on which side of the edge from p to q the point lies; 0 means on it.
    auto edge = [](float px, float py, float qx, float qy, float x, float y) {
      return (qx - px) * (y - py) - (qy - py) * (x - px);
    };
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        const float e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                    e2 = edge(cx, cy, ax, ay, px, py);
        // Accepting all signs positive or all negative makes the order of the corners irrelevant.
        // Points on an edge count as inside, so neighbouring triangles leave no seam.
        if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) Blend(x, y, c);
      }
  }
  void Line(float x0, float y0, float x1, float y1, float thickness, Rgba c) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    // Two discs per pixel of length keep the stroke smooth. The minimum of 1 avoids dividing by
    // zero for a line of no length, which comes out as a dot.
    const int steps = std::max(1, int(len * 2));
    for (int i = 0; i <= steps; ++i) {
      const float t = float(i) / steps;
      Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness / 2, c);
    }
  }

  bool WritePng(const std::filesystem::path& file) const {
    std::vector<uint8_t> bytes(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
      const Rgba& p = px_[i];
      const float channels[4] = {p.r, p.g, p.b, p.a};
      for (int k = 0; k < 4; ++k)
        bytes[i * 4 + k] = uint8_t(std::lround(std::clamp(channels[k], 0.0f, 1.0f) * 255));
    }
    return stbi_write_png(file.string().c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
  }

 private:
  static float Cover(int x, int y, float x0, float y0, float x1, float y1) {
    // The overlap of the pixel with the rectangle along x, 0 when they miss. A rectangle starting
    // at 10.25 covers 0.75 of pixel 10.
    const float cx = std::clamp(std::min(x + 1.0f, x1) - std::max(float(x), x0), 0.0f, 1.0f);
    const float cy = std::clamp(std::min(y + 1.0f, y1) - std::max(float(y), y0), 0.0f, 1.0f);
    return cx * cy;
  }
  int w_, h_;
  std::vector<Rgba> px_;
};

// A fixed sequence, so every run draws the same stars and windows.
class Dice {
 public:
  float Next() {
    // Unsigned arithmetic wraps modulo 2^64, which the generator relies on.
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // Takes the top 24 bits, which vary better than the low ones in this kind of generator and fit
    // a float exactly, so the result is at least 0 and below 1.
    return float((state_ >> 40) & 0xFFFFFF) / float(0x1000000);
  }
  float Between(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  uint64_t state_ = 20261224;
};

const Rgba kNightTop{0.03f, 0.04f, 0.12f}, kNightLow{0.20f, 0.12f, 0.30f};
const Rgba kWindow{1.0f, 0.82f, 0.45f}, kMoon{0.96f, 0.93f, 0.80f};
const Rgba kManila{0.86f, 0.72f, 0.45f}, kManilaDark{0.70f, 0.55f, 0.30f}, kStamp{0.75f, 0.12f, 0.12f, 0.9f};
const Rgba kGold{0.95f, 0.75f, 0.25f}, kWood{0.55f, 0.32f, 0.16f}, kWoodDark{0.38f, 0.21f, 0.10f};

void Stars(Canvas& c, Dice& dice, int count, float maxY) {
  for (int i = 0; i < count; ++i) {
    const float x = dice.Between(0, float(c.width())), y = dice.Between(0, maxY);
    c.Disc(x, y, dice.Between(0.6f, 1.6f), {1, 1, 1, dice.Between(0.35f, 0.95f)});
  }
}

// A row of buildings standing on `ground`, with lit windows; `shade` darkens the row to set it back.
void Skyline(Canvas& c, Dice& dice, float ground, float minH, float maxH, Rgba shade, float windowChance) {
  float x = -10;
  while (x < c.width()) {
    const float w = dice.Between(50, 120), h = dice.Between(minH, maxH);
    c.Rect(x, ground - h, x + w, ground, shade);
    if (dice.Next() < 0.3f) c.Rect(x + w * 0.4f, ground - h - 24, x + w * 0.46f, ground - h, shade);  // mast
    // Each window place takes one draw whether it is lit or not, so changing `windowChance` leaves
    // the shapes of the later buildings as they were.
    for (float wy = ground - h + 14; wy < ground - 16; wy += 18)
      for (float wx = x + 8; wx < x + w - 12; wx += 14)
        if (dice.Next() < windowChance)
          c.Rect(wx, wy, wx + 6, wy + 9, {kWindow.r, kWindow.g, kWindow.b, 0.85f});
    x += w + dice.Between(2, 14);
  }
}

Canvas MainBG() {
  Canvas c(1280, 720, kNightTop);
  c.VerticalGradient(kNightTop, kNightLow);
  Dice dice;
  Stars(c, dice, 260, 420);
  // Radii run from 70 to 139. Within 70 all 24 faint discs stack up to an alpha of about 0.25 (1 -
  // 0.988^24), and outwards fewer overlap, which makes the fade.
  for (int i = 0; i < 24; ++i) c.Disc(1030, 130, 70.0f + i * 3, {kMoon.r, kMoon.g, kMoon.b, 0.012f});  // glow
  c.Disc(1030, 130, 58, kMoon);
  c.Disc(1012, 118, 9, {0.85f, 0.82f, 0.70f});  // craters
  c.Disc(1048, 150, 13, {0.85f, 0.82f, 0.70f});
  // The far row is taller, paler and less lit. It is drawn first so that the darker, lower row
  // covers its foot.
  Skyline(c, dice, 720, 180, 380, {0.10f, 0.09f, 0.18f}, 0.12f);
  Skyline(c, dice, 720, 80, 240, {0.04f, 0.04f, 0.08f}, 0.22f);
  return c;
}

// The dossier: a manila folder on a dark desk, a sheet peeking out, a red stamp and a paper clip.
Canvas Loading1() {
  Canvas c(1280, 720, {0, 0, 0});
  c.VerticalGradient({0.12f, 0.10f, 0.09f}, {0.05f, 0.04f, 0.04f});
  c.RoundRect(380, 150, 560, 200, 12, kManilaDark);  // tab
  c.RoundRect(360, 180, 940, 600, 16, kManilaDark);
  c.Rect(400, 160, 880, 560, {0.96f, 0.95f, 0.90f});  // the sheet
  for (float y = 200; y < 330; y += 22) c.Rect(430, y, 850, y + 6, {0.55f, 0.55f, 0.58f, 0.7f});
  // The front cover hides the sheet from y = 300 down, leaving its top with the text lines in
  // view.
  c.RoundRect(360, 300, 940, 620, 16, kManila);
  c.RoundRect(555, 395, 765, 485, 12, kStamp);
  // Painting the cover colour back 12 pixels inside the stamp turns the red block into a frame.
  c.RoundRect(567, 407, 753, 473, 8, kManila);
  c.Rect(590, 430, 730, 450, kStamp);
  c.Line(880, 140, 880, 250, 8, {0.75f, 0.76f, 0.80f});  // paper clip
  c.Line(900, 150, 900, 230, 8, {0.75f, 0.76f, 0.80f});
  c.Ring(890, 140, 10, 7, {0.75f, 0.76f, 0.80f});
  return c;
}

// The target map: a blue-print grid with roads, a red route and a crosshair on the objective.
Canvas Loading2() {
  Canvas c(1280, 720, {0.05f, 0.14f, 0.22f});
  c.VerticalGradient({0.06f, 0.17f, 0.26f}, {0.03f, 0.09f, 0.15f});
  for (int x = 0; x < 1280; x += 40) c.Rect(float(x), 0, float(x) + 1, 720, {0.4f, 0.7f, 0.9f, 0.18f});
  for (int y = 0; y < 720; y += 40) c.Rect(0, float(y), 1280, float(y) + 1, {0.4f, 0.7f, 0.9f, 0.18f});
  Dice dice;
  for (int i = 0; i < 18; ++i) {
    const float x = dice.Between(0, 1200), y = dice.Between(0, 660);
    c.Rect(x, y, x + dice.Between(40, 140), y + dice.Between(30, 90), {0.5f, 0.8f, 1.0f, 0.12f});
  }
  c.Line(0, 520, 1280, 430, 14, {0.6f, 0.85f, 1.0f, 0.35f});
  c.Line(520, 0, 610, 720, 14, {0.6f, 0.85f, 1.0f, 0.35f});
  const float route[][2] = {{140, 620}, {330, 560}, {470, 420}, {690, 380}, {860, 250}};
  // Five points make four segments. The last point, (860, 250), is also the centre of the
  // crosshair below, so the two move together.
  for (size_t i = 0; i + 1 < std::size(route); ++i)
    c.Line(route[i][0], route[i][1], route[i + 1][0], route[i + 1][1], 6, {0.95f, 0.25f, 0.2f, 0.9f});
  const Rgba cross{1.0f, 0.35f, 0.3f};
  c.Ring(860, 250, 60, 6, cross);
  c.Ring(860, 250, 26, 4, cross);
  // The four ticks run from 40 to 90 pixels off the centre, so they cross the outer ring and stay
  // clear of the inner one.
  c.Rect(856, 160, 864, 210, cross);
  c.Rect(856, 290, 864, 340, cross);
  c.Rect(770, 246, 820, 254, cross);
  c.Rect(900, 246, 950, 254, cross);
  return c;
}

Canvas Chest() {
  Canvas c(256, 256, {0, 0, 0, 0});
  c.RoundRect(28, 60, 228, 130, 28, kWood);  // lid
  c.RoundRect(28, 120, 228, 224, 10, kWood);
  // The dark band covers the seam where the lid, down to 130, overlaps the body, which starts at
  // 120.
  c.Rect(28, 118, 228, 132, kWoodDark);
  for (float x : {54.0f, 186.0f}) {
    c.Rect(x, 62, x + 16, 222, kGold);
    c.Rect(x + 4, 62, x + 8, 222, {1, 0.9f, 0.5f, 0.6f});
  }
  c.RoundRect(108, 112, 148, 160, 6, kGold);  // lock
  c.Disc(128, 132, 6, kWoodDark);
  c.Rect(125, 134, 131, 148, kWoodDark);
  for (int i = 0; i < 6; ++i) c.Disc(40.0f + i * 35, 52, 3, {1, 0.95f, 0.6f, 0.8f});  // sparkle
  return c;
}

// Cross-promotion icons: a rounded tile with one emblem each.
Canvas Icon(int which) {
  const Rgba tops[] = {{0.20f, 0.45f, 0.85f}, {0.85f, 0.35f, 0.25f}, {0.25f, 0.65f, 0.40f}};
  const Rgba lows[] = {{0.08f, 0.15f, 0.40f}, {0.45f, 0.10f, 0.15f}, {0.08f, 0.30f, 0.18f}};
  Canvas c(128, 128, {0, 0, 0, 0});
  c.RoundRect(4, 4, 124, 124, 24, lows[which]);
  // Bands are two pixels high and one apart, so rows 9 to 47 get two half-opaque coats, 0.75
  // together, while the colour slides from the top shade to the tile's own.
  for (int i = 0; i < 40; ++i) {
    const Rgba band = Mix(tops[which], lows[which], i / 40.0f);
    c.RoundRect(8, 8 + i, 120, 10 + i, 2, {band.r, band.g, band.b, 0.5f});
  }
  const Rgba white{1, 1, 1};
  switch (which) {
    case 0:  // a rocket
      c.Triangle(64, 20, 44, 70, 84, 70, white);
      c.Rect(44, 66, 84, 92, white);
      c.Triangle(44, 76, 30, 100, 44, 96, white);
      c.Triangle(84, 76, 98, 100, 84, 96, white);
      c.Disc(64, 62, 8, tops[0]);
      c.Triangle(52, 94, 76, 94, 64, 114, {1.0f, 0.7f, 0.2f});
      break;
    case 1:  // a racing flag
      c.Rect(34, 24, 40, 108, white);
      // Twenty squares of 12 pixels start at the pole's right edge; an even sum of row and column
      // gives the dark ones.
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
          c.Rect(40.0f + col * 12, 26.0f + row * 12, 52.0f + col * 12, 38.0f + row * 12,
                 (row + col) % 2 ? white : Rgba{0.1f, 0.1f, 0.1f});
      break;
    default:  // a gem
      c.Triangle(36, 52, 92, 52, 64, 104, white);
      c.Triangle(36, 52, 50, 30, 64, 52, {0.85f, 0.95f, 1.0f});
      c.Triangle(64, 52, 78, 30, 92, 52, {0.85f, 0.95f, 1.0f});
      c.Triangle(50, 30, 78, 30, 64, 52, white);
      c.Line(36, 52, 92, 52, 2, tops[2]);
      break;
  }
  return c;
}

bool Write(const Canvas& canvas, const std::filesystem::path& file) {
  if (canvas.WritePng(file)) {
    std::printf("wrote %s\n", file.string().c_str());
    return true;
  }
  std::fprintf(stderr, "make_ad_art: cannot write %s\n", file.string().c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_ad_art STREAMING_DIR TEXTURES_DIR\n");
    return 2;
  }
  const std::filesystem::path streaming = argv[1], textures = argv[2];
  // Directories that already exist are fine; a failure to create one throws.
  std::filesystem::create_directories(streaming);
  std::filesystem::create_directories(textures);
  // The chain stops at the first failure, so later pictures are not even drawn, while those
  // already written stay on disk.
  bool ok = Write(MainBG(), streaming / "MainBG.png") && Write(Loading1(), streaming / "Loading1.png") &&
            Write(Loading2(), streaming / "Loading2.png") && Write(Chest(), textures / "chest.png");
  // File numbers start at 1: Icon(0) becomes promo_1.png.
  for (int i = 0; ok && i < 3; ++i)
    ok = Write(Icon(i), textures / ("promo_" + std::to_string(i + 1) + ".png"));
  return ok ? 0 : 1;
}
