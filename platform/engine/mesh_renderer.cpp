// Mesh names as the scene files spell them.
#include "platform/engine/mesh_renderer.h"

#include <array>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

namespace engine {

// Resolves a mesh name by exact, case-sensitive comparison, so "Cube" finds nothing, and reports
// an unknown name when the component wakes.
std::optional<backend::Mesh> MeshRenderer::MeshFromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, backend::Mesh>, 6> kMeshes{{
      {"cube", backend::Mesh::Cube},
      {"sphere", backend::Mesh::Sphere},
      {"capsule", backend::Mesh::Capsule},
      {"cylinder", backend::Mesh::Cylinder},
      {"plane", backend::Mesh::Plane},
      {"quad", backend::Mesh::Quad},
  }};
  for (const auto& [text, mesh] : kMeshes) {
    if (text == name) return mesh;
  }
  return std::nullopt;
}

void MeshRenderer::Awake() {
  // The lookup result is only tested, not stored; an unknown name is logged with the object's
  // path, so the scene entry can be found, and Awake returns normally.
  if (!MeshFromName(mesh)) {
    Log::Warning("MeshRenderer on " + gameObject().path() + ": unknown mesh \"" + mesh +
                 "\" (cube, sphere, capsule, cylinder, plane, quad); nothing is drawn");
  }
}

}  // namespace engine
