// Bounds of the world's bodies in one tree per collision layer, so a query walks only the layers its mask
// names: a sight ray that skips the NPC layers never visits an NPC, however many there are.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

namespace physics {

class LayerIndex {
 public:
  LayerIndex();
  ~LayerIndex();
  LayerIndex(const LayerIndex&) = delete;
  LayerIndex& operator=(const LayerIndex&) = delete;

  // Entries are keyed by the caller's slot number; layers is the body's layer bits.
  void Insert(uint32_t slot, uint32_t layers, glm::vec3 min, glm::vec3 max);
  // Cheap while the new bounds stay inside the entry's margin-padded ones.
  void Update(uint32_t slot, glm::vec3 min, glm::vec3 max);
  void Remove(uint32_t slot);

  // Slots on a layer of `mask` whose padded bounds meet the box, each once, in slot order.
  void QueryBox(uint32_t mask, glm::vec3 min, glm::vec3 max, std::vector<uint32_t>& out);
  // Visits each slot on a layer of `mask` whose padded bounds the ray enters within reach, each once, nearest
  // bounds first. `visit` returns the reach from then on (the nearest hit so far), which prunes the rest.
  void TraceRay(uint32_t mask, glm::vec3 origin, glm::vec3 unitDirection, float maxDistance,
                const std::function<float(uint32_t slot, float reach)>& visit);

  // Keeps the trees balanced as entries move; a little work per call, once a step.
  void Rebalance();

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace physics
