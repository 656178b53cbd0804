// The cross-promotion button: every 3 s of game time it shows the icon of another promoted game, never the
// same one twice in a row, and a press opens the shown game's link. With a single icon it shows that one and
// stops; without icons it does nothing.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
class Button;
class Sprite;
class TypeRegistry;
}  // namespace engine

class IACP : public engine::Component {
 public:
  static constexpr float kCycleSeconds = 3;

  engine::Handle<engine::Button> iAPButton;  // its image shows the current icon over its own sprite
  std::vector<std::shared_ptr<engine::Sprite>> gameIcons;
  std::vector<std::string> gameLinks;  // same index as the icon; only http and https links are opened

  // Opens the link of the icon shown; bound to the button in the scene.
  void InAppPromotion();
  // Shows the next icon; scheduled at start.
  void UpdateInAppPromtion();

  void Start() override;

 private:
  friend void RegisterAdExtraTypes(engine::TypeRegistry& registry);

  void ShowIcon(int index);
  int gameIndex = 0;  // the icon shown
  int tempIndex = 0;  // the last index drawn
  // A fixed seed, as the kit uses: a recorded or scripted run replays the same icons and log lines.
  std::mt19937 random_{0x1ACF5EEDu};
};
