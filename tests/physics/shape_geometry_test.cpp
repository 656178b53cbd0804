// Checks the exact geometry against brute-force sampling on random boxes, spheres and capsules.
#include "platform/physics/shape_geometry.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <random>

namespace physics::geometry {
namespace {

// Draws random solids and holds the exact gap, ray, sweep and overlap queries to dense sampling of
// the same shapes. Each randomised test makes its own RandomSolids, whose single generator feeds
// all its draws, so the cases depend on the order of calls and repeat from run to run. A sphere of
// radius zero stands in for a point, which lets GapBetween act as the yardstick for the ray and
// sweep checks. The last test compares a fixed table of box pairs instead.
class RandomSolids {
 public:
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  glm::vec3 Point(float extent) {
    return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)};
  }
  glm::quat Rotation() {
    return glm::normalize(glm::quat(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
  }

  Solid Any() {
    const Pose pose{Point(2.0f), Rotation()};
    switch (std::uniform_int_distribution<int>(0, 2)(rng_)) {
      case 0:
        return MakeSolid(Shape::Box(glm::vec3(Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f))),
                         pose);
      case 1:
        return MakeSolid(Shape::Sphere(Uniform(0.1f, 1.0f)), pose);
      default: {
        const float radius = Uniform(0.1f, 0.8f);
        return MakeSolid(Shape::Capsule(radius, 2.0f * radius + Uniform(0.0f, 2.0f)), pose);
      }
    }
  }
  // Movers are capsules because SampledGap and the sweep test describe a mover by its ends `a` and
  // `b` and a radius, which would lose the extents of a box.
  Solid SweptSphere() {
    const float radius = Uniform(0.1f, 0.8f);
    return MakeSolid(Shape::Capsule(radius, 2.0f * radius + Uniform(0.0f, 2.0f)), {Point(2.0f), Rotation()});
  }

 private:
  // The fixed seed makes "case N" in a failure message reproducible. An added draw shifts the
  // cases after it.
  std::mt19937 rng_{20240601u};
};

Solid PointAt(glm::vec3 p) { return MakeSolid(Shape::Sphere(0.0f), Pose{p}); }

// Surface distance by sampling the mover's segment densely.
float SampledGap(const Solid& mover, const Solid& obstacle) {
  float best = 1e9f;
  for (int i = 0; i <= 2000; ++i) {
    const glm::vec3 p = mover.a + (mover.b - mover.a) * (static_cast<float>(i) / 2000.0f);
    best = std::min(best, GapBetween(PointAt(p), obstacle).gap);
  }
  // The probes have no radius, so the mover's is taken off here; the obstacle's is already in the
  // gap.
  return best - mover.radius;
}

TEST(ShapeGeometry, GapMatchesSampledClosestDistance) {
  RandomSolids random;
  for (int i = 0; i < 300; ++i) {
    const Solid mover = random.SweptSphere();
    const Solid obstacle = random.Any();
    const float exact = GapBetween(mover, obstacle).gap;
    const float sampled = SampledGap(mover, obstacle);
    // With radii 0.3 and 0.5 the case is skipped once the sampled gap is -0.8 or lower.
    if (sampled <= -mover.radius - obstacle.radius) {
      continue;  // cores overlap: any point is closest
    }
    // The samples are a subset of the segment, so their minimum cannot lie below the true one and
    // the bound is tight. The reverse check is looser, since the closest point may fall between
    // two samples.
    EXPECT_LE(exact, sampled + 1e-4f) << "case " << i << ": the exact gap is above a sampled one";
    EXPECT_NEAR(exact, sampled, 2e-3f) << "case " << i;
  }
}

TEST(ShapeGeometry, RayEntersAtTheSurfaceAndNowhereBefore) {
  RandomSolids random;
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    const Solid solid = random.Any();
    const glm::vec3 origin = random.Point(5.0f);
    const glm::vec3 target = solid.center + random.Point(1.0f);
    const glm::vec3 direction = glm::normalize(target - origin);
    if (Overlap(PointAt(origin), solid, 0.0f)) {
      continue;  // starts inside: no hit by contract
    }
    const auto entry = RayTest(solid, origin, direction, 20.0f);
    // A miss samples the whole range of 20, so a hit that RayTest overlooked fails the assertion
    // below.
    const float end = entry ? entry->distance : 20.0f;
    // Stops at 999/1000 of the way, because the hit point itself has gap 0 and gets its own check.
    for (int s = 0; s < 1000; ++s) {
      const glm::vec3 p = origin + direction * (end * static_cast<float>(s) / 1000.0f);
      ASSERT_GT(GapBetween(PointAt(p), solid).gap, -1e-4f)
          << "case " << i << ": the ray was inside before its hit";
    }
    if (!entry) {
      continue;
    }
    ++hits;
    const glm::vec3 point = origin + direction * entry->distance;
    EXPECT_NEAR(GapBetween(PointAt(point), solid).gap, 0.0f, 1e-4f)
        << "case " << i << ": hit off the surface";
    EXPECT_NEAR(glm::length(entry->normal), 1.0f, 1e-4f) << "case " << i;
    EXPECT_LT(glm::dot(entry->normal, direction), 1e-4f)
        << "case " << i << ": normal faces away from the ray";
  }
  // Keeps the test from passing on misses and skipped cases alone.
  EXPECT_GT(hits, 100) << "the random rays should mostly hit";
}

TEST(ShapeGeometry, SweepStopsAtSkinAndNeverPenetratesOnTheWay) {
  constexpr float kSkin = 0.01f;
  RandomSolids random;
  int hits = 0;
  for (int i = 0; i < 400; ++i) {
    const Solid mover = random.SweptSphere();
    const Solid obstacle = random.Any();
    if (GapBetween(mover, obstacle).gap <= 0.05f) {
      continue;
    }
    // Factors below 1 may stop short of the obstacle and those above 1 run past the aimed point,
    // giving a mix of outcomes.
    const glm::vec3 delta =
        (obstacle.center + random.Point(1.5f) - mover.center) * random.Uniform(0.5f, 2.0f);
    const auto hit = Sweep(mover, delta, obstacle, kSkin);
    const float end = hit ? hit->fraction : 1.0f;
    for (int s = 0; s <= 200; ++s) {
      Solid moved = mover;
      const glm::vec3 by = delta * (end * static_cast<float>(s) / 200.0f);
      moved.a += by;
      moved.b += by;
      ASSERT_GT(GapBetween(moved, obstacle).gap, kSkin - 2e-4f)
          << "case " << i << ": closer than skin on the way";
    }
    if (!hit) {
      continue;
    }
    ++hits;
    Solid moved = mover;
    moved.a += delta * hit->fraction;
    moved.b += delta * hit->fraction;
    EXPECT_NEAR(GapBetween(moved, obstacle).gap, kSkin, 2e-4f)
        << "case " << i << ": stopped short of the skin";
  }
  EXPECT_GT(hits, 100) << "the random sweeps should mostly hit";
}

TEST(ShapeGeometry, OverlapOfBoxPairsFollowsSeparation) {
  const Solid unit = MakeSolid(Shape::Box(glm::vec3(0.5f)), Pose{});
  struct Case {
    const char* name;
    Pose other;
    float slop;
    bool overlaps;
  };
  const glm::quat turned45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
  // Boxes 1.05 apart leave a gap of 0.05, between the slops 0 and 0.1. The turned box reaches
  // 0.707 towards the first: from 1.15 its corner is at 0.443, inside the face at 0.5, and from
  // 1.25 it is at 0.543, outside.
  const Case cases[] = {
      {"face to face apart", Pose{{1.05f, 0, 0}}, 0.0f, false},
      {"face to face within slop", Pose{{1.05f, 0, 0}}, 0.1f, true},
      {"interpenetrating", Pose{{0.9f, 0.2f, 0}}, 0.0f, true},
      {"turned corner apart", Pose{{1.25f, 0, 0}, turned45}, 0.0f, false},  // corner at 1.25 - 0.707
      {"turned corner in", Pose{{1.15f, 0, 0}, turned45}, 0.0f, true},
  };
  for (const Case& c : cases) {
    const Solid other = MakeSolid(Shape::Box(glm::vec3(0.5f)), c.other);
    EXPECT_EQ(Overlap(unit, other, c.slop).has_value(), c.overlaps) << c.name;
  }
}

}  // namespace
}  // namespace physics::geometry
