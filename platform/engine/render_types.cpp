/*
 * Ties each text name to a member pointer, so the scene loader, which finds component types and
 * their fields by the keys in the JSON, can fill these components; changing a text here breaks
 * every file that uses it.
 */
#include "platform/engine/render_types.h"

#include "platform/engine/camera.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/type_registry.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
  registry.Register<MeshRenderer>("MeshRenderer")
      .Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
      .Field("texture", &MeshRenderer::texture);
  registry.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("near", &Camera::near)
      .Field("far", &Camera::far)
      .Field("skyColor", &Camera::skyColor);
  registry.Register<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
}

}  // namespace engine
