// A UTF-8 label on the UI.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace engine {

class Text : public Component {
 public:
  enum class Alignment { Left = 0, Center = 1, Right = 2 };
  std::string text;
  Color color{0, 0, 0, 1};
  int fontSize = 24;
  Alignment alignment = Alignment::Center;
};

}  // namespace engine
