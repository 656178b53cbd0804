// Turns the live scene into a backend draw list: the world (meshes seen from the main camera, lit by the
// one directional light, NPC models posed by their animation clip, health bars over them) and then the UI
// of every active canvas, scaled from the reference resolution to the window. Only called when the
// backend draws; tests call it directly to read a frame.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/backend/backend.h"
#include "platform/engine/math.h"

namespace engine {

class Component;
class Engine;
class GameObject;

class Renderer {
 public:
  void Build(Engine& engine, backend::DrawList& out);

  // Degrees of the main camera's view instead of its own; 0: the camera's (the player's setting).
  float fieldOfView = 0;

 private:
  struct ClipStart {
    std::string clip;
    double time = 0;
    unsigned seen = 0;
  };
  void BuildWorld(Engine& engine, backend::DrawList& out);
  void WalkWorld(GameObject& object, const glm::mat4& parent, double now, backend::DrawList& out);
  glm::mat4 Pose(const Component& animation, double now);
  bool PullIntoSky(backend::Mesh mesh, glm::mat4& world) const;

  std::unordered_map<uint64_t, ClipStart> clips_;  // when each model's clip began, by animation

  unsigned generation_ = 0;
  Vec3 eye_{0, 0, 0};
  float far_ = 0;
  std::vector<std::pair<Vec3, float>> healthBars_;  // world position, fraction of health left
};

// The frame as the renderer would build it (tests, and code without its own renderer).
void BuildDrawList(Engine& engine, backend::DrawList& out);

}  // namespace engine
