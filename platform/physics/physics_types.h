// Value types of the physics world: body handles, shapes, body descriptions, query filters, hits and events.
// Plain glm and standard types only, so engine and kit code can use them without the physics library.
#pragma once

#include <compare>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace physics {

// Unique for the life of a world: a removed body's id never names another body. Zero is "no body".
struct BodyId {
  uint64_t value = 0;

  explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(BodyId a, BodyId b) { return a.value == b.value; }
  friend constexpr std::strong_ordering operator<=>(BodyId a, BodyId b) { return a.value <=> b.value; }
};
inline constexpr BodyId kNoBody{};

inline constexpr uint32_t kDefaultLayer = 1u;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

enum class ShapeType : uint8_t { Box, Sphere, Capsule };

struct Shape {
  ShapeType type = ShapeType::Box;
  glm::vec3 halfExtents{0.5f};  // Box
  float radius = 0.5f;          // Sphere, Capsule
  float height = 2.0f;          // Capsule: end to end along local Y, caps included; at least 2 * radius

  static Shape Box(glm::vec3 halfExtents) { return {ShapeType::Box, halfExtents, 0.0f, 0.0f}; }
  static Shape Sphere(float radius) { return {ShapeType::Sphere, glm::vec3(0.0f), radius, 0.0f}; }
  static Shape Capsule(float radius, float height) {
    return {ShapeType::Capsule, glm::vec3(0.0f), radius, height};
  }
};

// Static bodies never move by themselves; kinematic ones move only where SetTransform or MoveCapsule puts
// them and push dynamic bodies on the way; dynamic ones are simulated.
enum class Motion : uint8_t { Static, Kinematic, Dynamic };

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct BodyDesc {
  Shape shape;
  Motion motion = Motion::Static;
  float mass = 1.0f;       // Dynamic only; must be above zero
  bool isTrigger = false;  // reports overlaps, never pushes or is pushed
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Two bodies interact when each one's mask holds a bit of the other's layer.
  uint32_t layer = kDefaultLayer;
  uint32_t mask = kAllLayers;
  float friction = 0.5f;
  float restitution = 0.0f;  // bounce; a contact bounces by the product of both bodies' values
  void* user = nullptr;      // the caller's own, handed back untouched
  uint64_t userId = 0;
};

// Which bodies a ray or an overlap query sees.
struct QueryFilter {
  uint32_t mask = kAllLayers;  // against the bodies' layers
  bool includeTriggers = false;
  // Usually the asking body (the shooter). Bodies whose collision with it is ignored are skipped too.
  BodyId exclude = kNoBody;
};

struct RayHit {
  BodyId body;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // the surface's, facing the ray's origin
  float distance = 0.0f;
};

// One begin of a touch (solid pair) or an overlap (trigger pair). bodyA has the lower id.
struct ContactEvent {
  BodyId bodyA;
  BodyId bodyB;
  bool isTriggerPair = false;
  glm::vec3 point{0.0f};  // a point where the two touch or overlap
};

struct CapsuleMoveOptions {
  float minGroundNormalY = 0.7f;  // surfaces at most about 45 degrees steep count as ground
};

struct CapsuleMove {
  glm::vec3 moved{0.0f};  // the displacement actually applied
  bool grounded = false;  // stopped by ground below during this move
  bool blocked = false;   // something stopped or deflected the move
};

}  // namespace physics
