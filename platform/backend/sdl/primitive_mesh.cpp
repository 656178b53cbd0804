// Round shapes are built as rings of a profile curve swept about the Y axis; flat ones by hand.
#include "platform/backend/sdl/primitive_mesh.h"

#include <algorithm>
#include <cmath>

namespace backend::sdl {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Point {
  float r, y;    // distance from the axis, height
  float nr, ny;  // the profile's outward normal
  float v;
};

void Quad(std::vector<MeshVertex>& out, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
          const MeshVertex& d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

// A surface of revolution through `profile` (bottom to top).
void Sweep(std::vector<MeshVertex>& out, const std::vector<Point>& profile, int segments) {
  auto at = [&](const Point& p, int s) {
    const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float c = std::cos(a), sn = std::sin(a);
    return MeshVertex{p.r * sn,
                      p.y,
                      p.r * c,
                      p.nr * sn,
                      p.ny,
                      p.nr * c,
                      static_cast<float>(s) / static_cast<float>(segments),
                      p.v};
  };
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    for (int s = 0; s < segments; ++s) {
      Quad(out, at(profile[i], s), at(profile[i], s + 1), at(profile[i + 1], s + 1), at(profile[i + 1], s));
    }
  }
}

// Half a circle of `radius` from the bottom pole to the top one, its centre moved up or down by `stretch`
// for the two halves (a capsule's straight middle).
std::vector<Point> RoundProfile(float radius, float stretch, int rings) {
  std::vector<Point> profile;
  for (int i = 0; i <= rings; ++i) {
    const float a = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
    const float ny = std::sin(a), nr = std::cos(a);
    const float offset = i * 2 < rings ? -stretch : stretch;
    if (i * 2 == rings && stretch > 0) {
      profile.push_back({nr * radius, ny * radius - stretch, nr, ny, 0.25f});
    }
    profile.push_back({nr * radius, ny * radius + (i * 2 == rings ? stretch : offset), nr, ny,
                       static_cast<float>(i) / static_cast<float>(rings)});
  }
  return profile;
}

void Cube(std::vector<MeshVertex>& out) {
  // Each face: its normal, and two axes across it whose cross product is the normal.
  const float faces[6][9] = {
      {1, 0, 0, 0, 0, -1, 0, 1, 0}, {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, -1},
      {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, -1, 0, 0, 0, 1, 0},
  };
  for (const auto& f : faces) {
    auto corner = [&](float su, float sv, float u, float v) {
      return MeshVertex{0.5f * (f[0] + su * f[3] + sv * f[6]),
                        0.5f * (f[1] + su * f[4] + sv * f[7]),
                        0.5f * (f[2] + su * f[5] + sv * f[8]),
                        f[0],
                        f[1],
                        f[2],
                        u,
                        v};
    };
    Quad(out, corner(-1, -1, 0, 1), corner(1, -1, 1, 1), corner(1, 1, 1, 0), corner(-1, 1, 0, 0));
  }
}

void Flat(std::vector<MeshVertex>& out, float half, bool facesUp) {
  if (facesUp) {
    Quad(out, {-half, 0, -half, 0, 1, 0, 0, 1}, {-half, 0, half, 0, 1, 0, 0, 0},
         {half, 0, half, 0, 1, 0, 1, 0}, {half, 0, -half, 0, 1, 0, 1, 1});
  } else {
    // Seen from -Z, +X is on the viewer's right (the world's forward is +Z), so u grows with x.
    Quad(out, {half, -half, 0, 0, 0, -1, 1, 1}, {-half, -half, 0, 0, 0, -1, 0, 1},
         {-half, half, 0, 0, 0, -1, 0, 0}, {half, half, 0, 0, 0, -1, 1, 0});
  }
}

void Cylinder(std::vector<MeshVertex>& out, int segments) {
  Sweep(out,
        {{0, -1, 0, -1, 0},
         {0.5f, -1, 0, -1, 0.1f},
         {0.5f, -1, 1, 0, 0.1f},
         {0.5f, 1, 1, 0, 0.9f},
         {0.5f, 1, 0, 1, 0.9f},
         {0, 1, 0, 1, 1}},
        segments);
}

}  // namespace

std::vector<MeshVertex> BuildPrimitive(Mesh mesh, int detail) {
  const int segments = std::max(6, detail);
  std::vector<MeshVertex> out;
  switch (mesh) {
    case Mesh::Cube:
      Cube(out);
      break;
    case Mesh::Sphere:
      Sweep(out, RoundProfile(0.5f, 0, segments / 2), segments);
      break;
    case Mesh::Capsule:
      Sweep(out, RoundProfile(0.5f, 0.5f, segments / 2 + (segments / 2) % 2), segments);
      break;
    case Mesh::Cylinder:
      Cylinder(out, segments);
      break;
    case Mesh::Plane:
      Flat(out, 5, true);
      break;
    case Mesh::Quad:
      Flat(out, 0.5f, false);
      break;
  }
  return out;
}

}  // namespace backend::sdl
