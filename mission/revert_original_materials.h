// Puts the shared source materials back on the renderers on this object and below it, in place of their
// per-object copies ("Wood (Instance)"), once at start.
#pragma once

#include <vector>

#include "mission/material_slots.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class RevertOriginalMaterials : public engine::Component {
 public:
  // The active renderers here and below, taken at creation.
  std::vector<engine::Handle<engine::Component>> All_Objects;

  void Awake() override;
  void Start() override;

  // New slots for `slots`: slot k gets every loaded material M whose name, or M's name followed by
  // " (Instance)" or " (Instance) (Instance)", is slot k's material name; the last such M in `loaded` wins.
  // Slots with no match stay empty.
  static mission::MaterialList RevertedSlots(const mission::MaterialList& loaded,
                                             const mission::MaterialList& slots);
};
