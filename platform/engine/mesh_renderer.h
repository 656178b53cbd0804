// A primitive mesh drawn at its object's transform: "cube", "sphere", "capsule", "cylinder", "plane" or
// "quad", in `color`, textured when `texture` is set. State only; the renderer puts it into the draw list.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/backend/backend.h"
#include "platform/engine/component.h"
#include "platform/engine/texture.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::string mesh = "cube";
  Color color;
  std::shared_ptr<Texture> texture;

  void Awake() override;

  // The backend's mesh for a name above; nullopt for any other name.
  static std::optional<backend::Mesh> MeshFromName(std::string_view name);
};

}  // namespace engine
