// Exact geometry on the world's three shapes, in world space: overlap with a slop, ray entry, and the sweep
// of a capsule against an obstacle. Used for trigger and kinematic contacts, queries and the capsule mover.
#pragma once

#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/physics_types.h"

namespace physics::geometry {

// A box, or a swept sphere (a sphere is a capsule whose segment has zero length).
struct Solid {
  bool isBox = false;
  glm::vec3 center{0.0f};
  glm::mat3 axes{1.0f};  // box: the world directions of its local axes (columns)
  glm::vec3 half{0.0f};  // box half extents
  glm::vec3 a{0.0f};     // swept sphere: segment ends
  glm::vec3 b{0.0f};
  float radius = 0.0f;
};

Solid MakeSolid(const Shape& shape, const Pose& pose);

// The solid's bounds, for broadphase queries.
void Bounds(const Solid& solid, glm::vec3& min, glm::vec3& max);

// A point where the two are at most `slop` apart, or nothing when they are farther.
std::optional<glm::vec3> Overlap(const Solid& p, const Solid& q, float slop);

struct RayEntry {
  float distance = 0.0f;
  glm::vec3 normal{0.0f};
};
// Where a ray (unit direction) enters the solid within maxDistance. A ray starting inside does not hit it.
std::optional<RayEntry> RayTest(const Solid& solid, glm::vec3 origin, glm::vec3 direction, float maxDistance);

// Closest points between a swept sphere's segment and the other solid's core (box, or segment).
struct CoreGap {
  float gap = 0.0f;  // surface distance: core distance minus both radii
  float coreDistance = 0.0f;
  glm::vec3 normal{0.0f};  // from the obstacle towards the mover; zero when the cores overlap
};
CoreGap GapBetween(const Solid& mover, const Solid& obstacle);

struct SweepHit {
  float fraction = 1.0f;  // of delta that can be travelled and still keep `skin` from the obstacle
  glm::vec3 normal{0.0f};
};
// Sweeps the swept sphere `mover` by `delta`. Nothing when the move never comes within skin, or when it leads
// away from an obstacle it already touches (so a capsule can always walk out of contact).
std::optional<SweepHit> Sweep(const Solid& mover, glm::vec3 delta, const Solid& obstacle, float skin);

}  // namespace physics::geometry
