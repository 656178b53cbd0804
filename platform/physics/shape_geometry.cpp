// Exact box and swept-sphere geometry: segment/segment and segment/box closest points, separating axes for
// box pairs, analytic ray entry, and a Newton sweep that uses the convexity of the distance along a straight
// move.
#include "platform/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

namespace physics::geometry {
namespace {

// Compared both with squared lengths and with plain distances: as a squared length it means a
// segment of about 1e-6, as a distance 1e-12 itself.
constexpr float kEpsilon = 1e-12f;

struct ClosestPair {
  glm::vec3 onFirst{0.0f};
  glm::vec3 onSecond{0.0f};
  float distance = 0.0f;
};

// Projects p on the line and clamps to the ends: for a = (0,0,0), b = (4,0,0), p = (6,1,0) the
// ratio 24/16 = 1.5 clamps to 1, giving b. A zero-length segment returns a, which avoids dividing
// by zero.
glm::vec3 ClosestOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  const glm::vec3 ab = b - a;
  const float lengthSq = glm::dot(ab, ab);
  if (lengthSq <= kEpsilon) {
    return a;
  }
  return a + ab * std::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
}

ClosestPair SegmentSegment(glm::vec3 p1, glm::vec3 q1, glm::vec3 p2, glm::vec3 q2) {
  const glm::vec3 d1 = q1 - p1;
  const glm::vec3 d2 = q2 - p2;
  const glm::vec3 r = p1 - p2;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kEpsilon && e <= kEpsilon) {
    // both points
  } else if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments: any s works, the clamps below pick a valid pair.
      s = denom > kEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  ClosestPair pair{p1 + d1 * s, p2 + d2 * t, 0.0f};
  pair.distance = glm::length(pair.onFirst - pair.onSecond);
  return pair;
}

// Half the derivative of the squared distance from segment point p0 + s * u to the box, in box space. It is
// non-decreasing in s because that squared distance is convex.
float SlopeAt(glm::vec3 p0, glm::vec3 u, glm::vec3 half, float s) {
  float slope = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // An axis on which the point lies between the two faces adds nothing, so the slope is zero all
    // through the inside of the box.
    const float x = p0[i] + s * u[i];
    if (x > half[i]) {
      slope += (x - half[i]) * u[i];
    } else if (x < -half[i]) {
      slope += (x + half[i]) * u[i];
    }
  }
  return slope;
}

// The squared distance is quadratic between the points where the segment crosses a slab face; find the piece
// where the slope changes sign and solve it there.
float MinimisingParameter(glm::vec3 p0, glm::vec3 u, glm::vec3 half) {
  // By convexity a slope that is not negative at the start can't turn negative later, so the start
  // is nearest. This also settles a segment that starts inside the box and one of zero length, as
  // a sphere has.
  if (SlopeAt(p0, u, half, 0.0f) >= 0.0f) {
    return 0.0f;
  }
  if (SlopeAt(p0, u, half, 1.0f) <= 0.0f) {
    return 1.0f;
  }
  // Room for both ends plus two face crossings on each of three axes.
  float breaks[8] = {0.0f, 1.0f};
  int count = 2;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(u[i]) <= kEpsilon) {
      continue;
    }
    for (float face : {-half[i], half[i]}) {
      const float s = (face - p0[i]) / u[i];
      if (s > 0.0f && s < 1.0f) {
        breaks[count++] = s;
      }
    }
  }
  for (int i = 1; i < count; ++i) {  // at most eight values: insertion sort
    for (int k = i; k > 0 && breaks[k] < breaks[k - 1]; --k) {
      std::swap(breaks[k], breaks[k - 1]);
    }
  }
  // The slope is negative at breaks[j - 1] throughout. The search stops at the latest on the last
  // break, s = 1, where the check above found a positive slope.
  int j = 1;
  while (j < count - 1 && SlopeAt(p0, u, half, breaks[j]) < 0.0f) {
    ++j;
  }
  const float lo = breaks[j - 1];
  const float hi = breaks[j];
  // No face is crossed between two breaks, so the midpoint tells which faces count for the whole
  // piece. With half = 1, p0 = (3,0,0) and u = (-4,4,0) the piece is 0.25 to 0.5; num = -8 - 4 and
  // den = 32 give s = 0.375, the point (1.5,1.5,0).
  const float mid = 0.5f * (lo + hi);
  float num = 0.0f;
  float den = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float x = p0[i] + mid * u[i];
    if (x > half[i]) {
      num += (p0[i] - half[i]) * u[i];
      den += u[i] * u[i];
    } else if (x < -half[i]) {
      num += (p0[i] + half[i]) * u[i];
      den += u[i] * u[i];
    }
  }
  // The clamp keeps rounding from leaving the piece, and the test on den guards the division.
  return den > kEpsilon ? std::clamp(-num / den, lo, hi) : lo;
}

// Works in box space, where the box is axis-aligned and clamping gives its nearest point. The axes
// must be orthonormal: the transpose then serves as the inverse, and the local distance equals the
// world one. A segment that enters the box gives distance 0 and two equal points.
ClosestPair SegmentBox(glm::vec3 a, glm::vec3 b, const Solid& box) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const glm::vec3 p0 = toLocal * (a - box.center);
  const glm::vec3 u = toLocal * (b - a);
  const float s = MinimisingParameter(p0, u, box.half);
  const glm::vec3 local = p0 + u * s;
  const glm::vec3 clamped = glm::clamp(local, -box.half, box.half);
  ClosestPair pair{a + (b - a) * s, box.center + box.axes * clamped, glm::length(local - clamped)};
  return pair;
}

Solid Inflated(const Solid& box, float by) {
  Solid out = box;
  out.half += glm::vec3(by);
  return out;
}

// Separating-axis test on the 15 axes of two boxes.
bool BoxesOverlap(const Solid& p, const Solid& q) {
  // r holds q's axes as seen from p, so the tests run in p's frame. One axis with a gap proves the
  // boxes apart; overlap is reported only after all of them fail. Two aligned boxes with half
  // extents 1 and centres 2.5 apart on x stop at the first test, 2.5 > 1 + 1.000003.
  glm::mat3 r;
  glm::mat3 absR;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(p.axes[i], q.axes[j]);
      absR[i][j] = std::abs(r[i][j]) + 1e-6f;  // keeps near-parallel edge axes from reporting a false gap
    }
  }
  const glm::vec3 d = q.center - p.center;
  const glm::vec3 t(glm::dot(d, p.axes[0]), glm::dot(d, p.axes[1]), glm::dot(d, p.axes[2]));
  for (int i = 0; i < 3; ++i) {
    const float rq = q.half[0] * absR[i][0] + q.half[1] * absR[i][1] + q.half[2] * absR[i][2];
    if (std::abs(t[i]) > p.half[i] + rq) {
      return false;
    }
  }
  for (int j = 0; j < 3; ++j) {
    const float rp = p.half[0] * absR[0][j] + p.half[1] * absR[1][j] + p.half[2] * absR[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > rp + q.half[j]) {
      return false;
    }
  }
  // The axis here is the cross product of edge i of p and edge j of q. It isn't normalised, but
  // both sides of the comparison carry the same length factor. Each box's own edge is
  // perpendicular to the axis, so only its other two half extents count.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float rp = p.half[i1] * absR[i2][j] + p.half[i2] * absR[i1][j];
      const float rq = q.half[j1] * absR[i][j2] + q.half[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > rp + rq) {
        return false;
      }
    }
  }
  return true;
}

glm::vec3 ClosestOnBox(const Solid& box, glm::vec3 p) {
  const glm::vec3 local = glm::transpose(box.axes) * (p - box.center);
  return box.center + box.axes * glm::clamp(local, -box.half, box.half);
}

std::optional<glm::vec3> SweptSpheresOverlap(const Solid& p, const Solid& q, float slop) {
  const ClosestPair c = SegmentSegment(p.a, p.b, q.a, q.b);
  if (c.distance > p.radius + q.radius + slop) {
    return std::nullopt;
  }
  // Touching cores give no direction to divide by, so the shared point is the answer.
  if (c.distance <= kEpsilon) {
    return c.onFirst;
  }
  const glm::vec3 n = (c.onSecond - c.onFirst) / c.distance;
  // Halfway between the two surfaces along the line joining the cores. With radii 1 and 2 and
  // cores 2.5 apart, the surfaces lie at 1 and 0.5, and the contact at 0.75.
  return 0.5f * ((c.onFirst + n * p.radius) + (c.onSecond - n * q.radius));
}

std::optional<glm::vec3> SweptSphereBoxOverlap(const Solid& sphere, const Solid& box, float slop) {
  const ClosestPair c = SegmentBox(sphere.a, sphere.b, box);
  if (c.distance > sphere.radius + slop) {
    return std::nullopt;
  }
  if (c.distance <= kEpsilon) {
    return c.onFirst;
  }
  const glm::vec3 surface = c.onFirst + (c.onSecond - c.onFirst) * (sphere.radius / c.distance);
  return 0.5f * (surface + c.onSecond);
}

// Solves t*t + 2bt + c = 0, which holds only for a unit direction. From the origin along +x to a
// sphere of radius 1 at x = 5: b = -5, c = 24, disc = 1, so t = 4. The caller checks the maximum
// distance.
std::optional<float> RaySphere(glm::vec3 origin, glm::vec3 direction, glm::vec3 center, float radius) {
  const glm::vec3 m = origin - center;
  const float b = glm::dot(m, direction);
  const float c = glm::dot(m, m) - radius * radius;
  if (c <= 0.0f || b > 0.0f) {
    return std::nullopt;  // inside, or outside and heading away
  }
  const float disc = b * b - c;
  if (disc < 0.0f) {
    return std::nullopt;
  }
  return -b - std::sqrt(disc);
}

// Cuts the ray by the three pairs of faces in box space: the entry is the farthest near face, the
// exit the closest far face. The last axis to raise the entry supplies the normal.
std::optional<RayEntry> RayBox(const Solid& box, glm::vec3 origin, glm::vec3 direction, float maxDistance) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  const glm::vec3 o = toLocal * (origin - box.center);
  const glm::vec3 d = toLocal * direction;
  if (std::abs(o.x) <= box.half.x && std::abs(o.y) <= box.half.y && std::abs(o.z) <= box.half.z) {
    return std::nullopt;
  }
  float enter = 0.0f;
  // Starting from maxDistance lets the comparison of enter with exit reject hits out of range too.
  float exit = maxDistance;
  int axis = -1;
  float side = 0.0f;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces either misses the box outright or isn't limited by this axis.
    if (std::abs(d[i]) <= kEpsilon) {
      if (std::abs(o[i]) > box.half[i]) {
        return std::nullopt;
      }
      continue;
    }
    float t1 = (-box.half[i] - o[i]) / d[i];
    float t2 = (box.half[i] - o[i]) / d[i];
    if (t1 > t2) {
      std::swap(t1, t2);
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      side = d[i] > 0.0f ? -1.0f : 1.0f;
    }
    exit = std::min(exit, t2);
    if (enter > exit) {
      return std::nullopt;
    }
  }
  // With no near face ahead there is no normal to report, and -1 must not index the axes.
  if (axis < 0) {
    return std::nullopt;
  }
  return RayEntry{enter, box.axes[axis] * side};
}

std::optional<RayEntry> RaySweptSphere(const Solid& s, glm::vec3 origin, glm::vec3 direction,
                                       float maxDistance) {
  // Tested against the whole capsule, because RaySphere rejects only starts inside its own end
  // sphere. A ray from the middle of the shaft would otherwise hit an end sphere from within.
  if (glm::length(origin - ClosestOnSegment(s.a, s.b, origin)) <= s.radius) {
    return std::nullopt;
  }
  std::optional<RayEntry> best;
  auto consider = [&](float t, glm::vec3 normal) {
    if (t <= maxDistance && (!best || t < best->distance)) {
      best = RayEntry{t, normal};
    }
  };
  // The half of an end sphere buried in the shaft can be hit too, but the ray has then crossed the
  // outer surface earlier, and the smaller distance wins.
  for (glm::vec3 end : {s.a, s.b}) {
    if (auto t = RaySphere(origin, direction, end, s.radius)) {
      consider(*t, (origin + direction * *t - end) / s.radius);
    }
  }
  const glm::vec3 axis = s.b - s.a;
  const float length = glm::length(axis);
  if (length <= kEpsilon) {
    return best;
  }
  const glm::vec3 w = axis / length;
  const glm::vec3 oa = origin - s.a;
  // Removing the parts along the axis turns the shaft into a circle around the origin of a plane.
  // dPerp is no longer a unit vector, so the quadratic keeps its leading factor qa.
  const glm::vec3 dPerp = direction - w * glm::dot(direction, w);
  const glm::vec3 oPerp = oa - w * glm::dot(oa, w);
  const float qa = glm::dot(dPerp, dPerp);
  if (qa <= kEpsilon) {
    return best;  // along the axis: only the caps can be entered
  }
  const float qb = glm::dot(oPerp, dPerp);
  const float qc = glm::dot(oPerp, oPerp) - s.radius * s.radius;
  const float disc = qb * qb - qa * qc;
  if (disc < 0.0f) {
    return best;
  }
  const float t = (-qb - std::sqrt(disc)) / qa;
  const float along = glm::dot(oa + direction * t, w);
  // The quadratic describes an endless cylinder, so entries beyond the segment ends are left to
  // the caps. A negative t means that the ray starts within the endless cylinder or has passed it.
  if (t >= 0.0f && along >= 0.0f && along <= length) {
    consider(t, glm::normalize(oPerp + dPerp * t));
  }
  return best;
}

Solid Shifted(const Solid& s, glm::vec3 by) {
  Solid out = s;
  out.center += by;
  out.a += by;
  out.b += by;
  return out;
}

}  // namespace

Solid MakeSolid(const Shape& shape, const Pose& pose) {
  Solid s;
  s.center = pose.position;
  // A sphere needs nothing more than these equal ends and its radius. A box keeps radius 0, which
  // GapBetween relies on when it subtracts both radii.
  s.a = s.b = pose.position;
  switch (shape.type) {
    case ShapeType::Box:
      s.isBox = true;
      s.axes = glm::mat3_cast(pose.rotation);
      s.half = shape.halfExtents;
      break;
    case ShapeType::Sphere:
      s.radius = shape.radius;
      break;
    case ShapeType::Capsule: {
      s.radius = shape.radius;
      // The height includes both caps: height 2 and radius 0.5 give ends 0.5 from the centre. A
      // height below twice the radius gives 0, which is a sphere.
      const float halfSegment = std::max(0.0f, 0.5f * shape.height - shape.radius);
      const glm::vec3 up = pose.rotation * glm::vec3(0.0f, 1.0f, 0.0f);
      s.a = pose.position - up * halfSegment;
      s.b = pose.position + up * halfSegment;
      break;
    }
  }
  return s;
}

void Bounds(const Solid& solid, glm::vec3& min, glm::vec3& max) {
  if (solid.isBox) {
    // Sums how far each rotated half extent reaches along the world axes. A box with half extents
    // 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x.
    const glm::vec3 extent = glm::abs(solid.axes[0]) * solid.half.x + glm::abs(solid.axes[1]) * solid.half.y +
                             glm::abs(solid.axes[2]) * solid.half.z;
    min = solid.center - extent;
    max = solid.center + extent;
  } else {
    min = glm::min(solid.a, solid.b) - glm::vec3(solid.radius);
    max = glm::max(solid.a, solid.b) + glm::vec3(solid.radius);
  }
}

std::optional<glm::vec3> Overlap(const Solid& p, const Solid& q, float slop) {
  if (!p.isBox && !q.isBox) {
    return SweptSpheresOverlap(p, q, slop);
  }
  if (!p.isBox) {
    return SweptSphereBoxOverlap(p, q, slop);
  }
  if (!q.isBox) {
    return SweptSphereBoxOverlap(q, p, slop);
  }
  // Only one box grows, since growing both would count the slop twice.
  if (!BoxesOverlap(Inflated(p, slop), q)) {
    return std::nullopt;
  }
  const glm::vec3 onP = ClosestOnBox(p, q.center);
  return 0.5f * (onP + ClosestOnBox(q, onP));
}

std::optional<RayEntry> RayTest(const Solid& solid, glm::vec3 origin, glm::vec3 direction,
                                float maxDistance) {
  return solid.isBox ? RayBox(solid, origin, direction, maxDistance)
                     : RaySweptSphere(solid, origin, direction, maxDistance);
}

// The mover must be a swept sphere, as its segment is read without a check. A negative gap means
// the surfaces penetrate; the normal still points at the mover as long as the cores are apart.
CoreGap GapBetween(const Solid& mover, const Solid& obstacle) {
  const ClosestPair c = obstacle.isBox ? SegmentBox(mover.a, mover.b, obstacle)
                                       : SegmentSegment(mover.a, mover.b, obstacle.a, obstacle.b);
  CoreGap gap;
  gap.coreDistance = c.distance;
  gap.gap = c.distance - mover.radius - obstacle.radius;
  if (c.distance > kEpsilon) {
    gap.normal = (c.onFirst - c.onSecond) / c.distance;
  }
  return gap;
}

std::optional<SweepHit> Sweep(const Solid& mover, glm::vec3 delta, const Solid& obstacle, float skin) {
  constexpr float kTolerance = 1e-4f;
  constexpr int kMaxIterations = 32;
  const float length = glm::length(delta);
  if (length <= 1e-7f) {
    return std::nullopt;
  }
  // The surface gap along a straight move is convex in the fraction travelled, so Newton steps from the start
  // never pass the first point at skin distance.
  float fraction = 0.0f;
  for (int i = 0; i < kMaxIterations; ++i) {
    const CoreGap g = GapBetween(Shifted(mover, delta * fraction), obstacle);
    // The steps close in on the skin distance from outside and may never reach it exactly, so the
    // tolerance ends the search.
    if (g.gap <= skin + kTolerance) {
      if (i > 0) {
        return SweepHit{fraction, g.normal};
      }
      if (g.coreDistance <= kEpsilon) {
        return std::nullopt;  // cores overlap already: let it walk out
      }
      // Already in contact at the start: moving away or sliding along the surface is free, while
      // pressing in is stopped at fraction 0 below. The limit scales with the length of the move.
      if (glm::dot(g.normal, delta) >= -1e-6f * length) {
        return std::nullopt;
      }
      return SweepHit{0.0f, g.normal};
    }
    const float closing = -glm::dot(g.normal, delta);
    // The gap isn't shrinking here, and by convexity it can't shrink farther along.
    if (closing <= 1e-9f) {
      return std::nullopt;
    }
    // With gap 1, skin 0.1 and a head-on move of length 2, closing is 2 and the step 0.45, which
    // covers 0.9 and leaves exactly the skin.
    fraction += (g.gap - skin) / closing;
    // Each estimate falls at or before the true contact, so reaching 1 means that the whole move
    // is free.
    if (fraction >= 1.0f) {
      return std::nullopt;
    }
  }
  // Out of iterations: the fraction is still not past the contact, so stopping there doesn't enter
  // the skin.
  return SweepHit{fraction, GapBetween(Shifted(mover, delta * fraction), obstacle).normal};
}

}  // namespace physics::geometry
