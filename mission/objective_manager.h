// The objective line of the mission being played, and the flag that the mission's document has been picked
// up: one of the two conditions of the objective win. One per mission scene, reached through `Instance`.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class ObjectiveManager : public engine::Component {
 public:
  static engine::Handle<ObjectiveManager> Instance;

  bool isPickedUp = false;
  // One line per mission index, all hidden in the scene.
  std::vector<engine::Handle<engine::GameObject>> levelObjectives;

  void Awake() override;
  void Start() override;

  // Shows the line of the saved mission index when it is 0 to 4; any other index shows none.
  void UpdateObjectiveText();
};
