/*
 * Works in two steps: Awake gathers handles to the renderers, then Start asks the catalog for the
 * loaded materials and replaces each renderer's slots with what RevertedSlots matches by name.
 * Without a catalog the renderers are left untouched.
 */
#include "mission/revert_original_materials.h"

#include "platform/engine/engine.h"

namespace {

bool NamesCopyOf(const std::string& slotName, const std::string& source) {
  return slotName == source + " (Instance) (Instance)" || slotName == source + " (Instance)" ||
         slotName == source;
}

void CollectRenderers(engine::GameObject& object, std::vector<engine::Handle<engine::Component>>& out) {
  // An inactive object ends the walk for its whole subtree, so renderers switched on later are not
  // included.
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    if (c->alive() && dynamic_cast<mission::RendererMaterials*>(c.get()) != nullptr)
      out.emplace_back(c.get());
  }
  for (engine::Transform* child : object.transform().children()) CollectRenderers(child->gameObject(), out);
}

}  // namespace

void RevertOriginalMaterials::Awake() {
  All_Objects.clear();
  CollectRenderers(gameObject(), All_Objects);
}

void RevertOriginalMaterials::Start() {
  auto* catalog = engine().GetService<mission::MaterialCatalog>();
  if (catalog == nullptr) return;
  for (const auto& handle : All_Objects) {
    // A renderer may be gone since Awake; its handle then gives null, the cast passes the null on
    // and the entry is skipped.
    auto* renderer = dynamic_cast<mission::RendererMaterials*>(handle.get());
    if (renderer == nullptr) continue;
    renderer->set_sharedMaterials(RevertedSlots(catalog->LoadedMaterials(), renderer->sharedMaterials()));
  }
}

mission::MaterialList RevertOriginalMaterials::RevertedSlots(const mission::MaterialList& loaded,
                                                             const mission::MaterialList& slots) {
  mission::MaterialList reverted(slots.size());
  for (const auto& material : loaded) {
    for (size_t k = 0; k < slots.size(); ++k) {
      // Loaded Wood and Glass turn the slots "Wood (Instance)" and "Glass" into Wood and Glass, in
      // slot order. Null entries on either side are passed over before their names are read.
      if (material && slots[k] && NamesCopyOf(slots[k]->name, material->name)) reverted[k] = material;
    }
  }
  return reverted;
}
