// Cross-promotion: drawing the next icon, showing it, and opening the shown game's link.
#include "ads/iacp.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/log.h"

namespace {

// A link the system may open: the web's two schemes only, in any letter case.
bool IsWebLink(const std::string& link) {
  std::string lower = link.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.starts_with("https://") || lower.starts_with("http://");
}

}  // namespace

void IACP::Start() {
  if (gameIcons.empty()) return;
  InvokeRepeating("UpdateInAppPromtion", 0, kCycleSeconds);
}

void IACP::UpdateInAppPromtion() {
  const int count = static_cast<int>(gameIcons.size());
  if (count < 2) {
    // No other index can be drawn: show the one icon there is, and stop.
    CancelInvoke("UpdateInAppPromtion");
    if (count == 1) ShowIcon(0);
    return;
  }
  std::uniform_int_distribution<int> draw(0, count - 1);
  do {
    engine::Log::Info("yoho");
    tempIndex = draw(random_);
  } while (tempIndex == gameIndex);
  ShowIcon(tempIndex);
}

void IACP::ShowIcon(int index) {
  gameIndex = index;
  engine::Button* button = iAPButton.get();
  auto* image = button == nullptr ? nullptr : button->GetComponent<engine::Image>();
  if (image != nullptr) image->overrideSprite = gameIcons[static_cast<size_t>(index)];
}

void IACP::InAppPromotion() {
  if (gameIndex < 0 || gameIndex >= static_cast<int>(gameLinks.size())) {
    engine::Log::Error(engine::Log::Format("IACP: no link for icon {0}", gameIndex));
    return;
  }
  const std::string& link = gameLinks[static_cast<size_t>(gameIndex)];
  if (!IsWebLink(link)) {
    engine::Log::Error("IACP: only http and https links are opened, not " + link);
    return;
  }
  engine().application().OpenURL(link);
}
