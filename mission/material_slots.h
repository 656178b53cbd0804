// What RevertOriginalMaterials needs of rendering, which the engine's world drawing does not model yet: a
// renderer component with shared material slots also derives from RendererMaterials, and the list of every
// loaded material comes from a MaterialCatalog installed with engine.SetService<MaterialCatalog>. Without
// them the script finds nothing to do.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace mission {

struct Material {
  std::string name;
};
using MaterialList = std::vector<std::shared_ptr<Material>>;

class RendererMaterials {
 public:
  virtual ~RendererMaterials() = default;
  virtual MaterialList sharedMaterials() const = 0;
  virtual void set_sharedMaterials(MaterialList materials) = 0;
};

class MaterialCatalog {
 public:
  virtual ~MaterialCatalog() = default;
  // In the engine's listing order.
  virtual MaterialList LoadedMaterials() const = 0;
};

}  // namespace mission
