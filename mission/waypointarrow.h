// The arrow of the end-zone mission: always points at `target`; hidden for good in every other mission.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/transform.h"

class waypointarrow : public engine::Component {
 public:
  static constexpr int kArrowMission = 4;

  engine::Handle<engine::GameObject> target;

  void Start() override;
  void Update() override;
};
