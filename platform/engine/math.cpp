#include "platform/engine/math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Quat EulerDegrees(Vec3 degrees) {
  Vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, Vec3(0, 1, 0)) * glm::angleAxis(r.x, Vec3(1, 0, 0)) *
         glm::angleAxis(r.z, Vec3(0, 0, 1));
}

Vec3 ToEulerDegrees(Quat q) {
  // Inverse of EulerDegrees (Y, then X, then Z) for the angles a level designer uses.
  glm::mat3 m = glm::mat3_cast(q);
  float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
  float y = std::atan2(m[2][0], m[2][2]);
  float z = std::atan2(m[0][1], m[1][1]);
  return glm::degrees(Vec3(x, y, z));
}

}  // namespace engine
