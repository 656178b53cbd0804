// Vector, rotation and colour types shared by the engine, the kit and the game.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

// Rotation from Euler angles in degrees, applied Z, X, then Y (yaw last), as level designers think of them.
Quat EulerDegrees(Vec3 degrees);
Vec3 ToEulerDegrees(Quat q);

}  // namespace engine
