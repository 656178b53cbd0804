// Collide-and-slide: sweep to the first obstacle, keep the rest of the move along its surface, and along the
// crease of two surfaces when the new direction would lead back into an earlier one.
#include "platform/physics/capsule_slide.h"

#include <glm/geometric.hpp>

namespace physics {
namespace {

constexpr int kMaxSlides = 5;
constexpr float kMinMove = 1e-6f;

struct FirstHit {
  bool found = false;
  geometry::SweepHit hit;
};

FirstHit FindFirstHit(const geometry::Solid& mover, glm::vec3 delta,
                      std::span<const geometry::Solid> obstacles) {
  FirstHit first;
  for (const geometry::Solid& obstacle : obstacles) {
    auto hit = geometry::Sweep(mover, delta, obstacle, kCapsuleSkin);
    if (hit && (!first.found || hit->fraction < first.hit.fraction)) {
      first = {true, *hit};
    }
  }
  return first;
}

geometry::Solid Moved(const geometry::Solid& s, glm::vec3 by) {
  geometry::Solid out = s;
  out.center += by;
  out.a += by;
  out.b += by;
  return out;
}

// Keeps `remaining` out of every plane met so far; zero when it is boxed in.
glm::vec3 AlongPlanes(glm::vec3 remaining, const glm::vec3* planes, int count) {
  const glm::vec3 newest = planes[count - 1];
  remaining -= newest * glm::dot(remaining, newest);
  for (int i = 0; i < count - 1; ++i) {
    if (glm::dot(remaining, planes[i]) >= -kMinMove) {
      continue;
    }
    const glm::vec3 crease = glm::cross(planes[i], newest);
    const float length = glm::length(crease);
    if (length <= 1e-4f) {
      return glm::vec3(0.0f);
    }
    const glm::vec3 dir = crease / length;
    remaining = dir * glm::dot(remaining, dir);
  }
  for (int i = 0; i < count - 1; ++i) {
    if (glm::dot(remaining, planes[i]) < -kMinMove) {
      return glm::vec3(0.0f);
    }
  }
  return remaining;
}

}  // namespace

CapsuleMove SlideCapsule(const geometry::Solid& capsule, glm::vec3 desiredDelta,
                         std::span<const geometry::Solid> obstacles, const CapsuleMoveOptions& options) {
  CapsuleMove result;
  glm::vec3 remaining = desiredDelta;
  glm::vec3 planes[kMaxSlides];
  int planeCount = 0;
  for (int slide = 0; slide < kMaxSlides && glm::length(remaining) > kMinMove; ++slide) {
    const FirstHit first = FindFirstHit(Moved(capsule, result.moved), remaining, obstacles);
    if (!first.found) {
      result.moved += remaining;
      break;
    }
    result.blocked = true;
    result.moved += remaining * first.hit.fraction;
    remaining *= 1.0f - first.hit.fraction;
    const glm::vec3 normal = first.hit.normal;
    if (normal.y >= options.minGroundNormalY) {
      result.grounded = true;
      // Standing on walkable ground: the fall ends here instead of sliding down the slope.
      if (remaining.y < 0.0f) {
        remaining.y = 0.0f;
      }
    }
    planes[planeCount++] = normal;
    remaining = AlongPlanes(remaining, planes, planeCount);
  }
  return result;
}

}  // namespace physics
