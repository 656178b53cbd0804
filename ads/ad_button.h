// An unlock button: a click asks the facade for a reward video, the watched video stores 1 under the button's
// key in the preference store, and from then on the button hides itself on its first frame.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/component.h"

// How an ADButton gets its key.
enum class AdKeyType : int32_t {
  Guid = 0,        // a new random identifier at every creation: the unlock lasts until the next creation
  ParentName = 1,  // the parent object's name: buttons under same-named parents share one unlock
  Input = 2,       // the key set on the scene object
};

class ADButton : public engine::Component {
 public:
  std::string key;  // the preference key of the unlocked state (1 = unlocked)
  AdKeyType adKeyType = AdKeyType::Guid;

  // The click handler.
  void UnlockRewardAD();

  void Awake() override;
  void Update() override;
};
