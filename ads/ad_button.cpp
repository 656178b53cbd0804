// Unlock button: key derivation at creation, the per-frame unlocked check and the reward request.
#include "ads/ad_button.h"

#include <array>
#include <random>

#include "ads/ad_empty.h"
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"

namespace {

// 32 lower-case hexadecimal digits in groups of 8, 4, 4, 4 and 12: a random (version 4) identifier.
std::string NewGuidText() {
  std::random_device random;
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const uint32_t word = random();
    for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace

void ADButton::Awake() {
  if (auto* button = GetComponent<engine::Button>()) {
    engine::Handle<ADButton> self = this;
    button->onClick.AddListener([self] {
      if (self) self->UnlockRewardAD();
    });
  }
  switch (adKeyType) {
    case AdKeyType::Guid:
      key = NewGuidText();
      break;
    case AdKeyType::ParentName:
      // A root object has no parent to name; its key stays as the scene set it.
      if (engine::Transform* parent = transform().parent()) key = parent->gameObject().name();
      break;
    case AdKeyType::Input:
      break;
  }
}

void ADButton::Update() {
  if (engine().prefs().GetInt(key, 0) == 1) gameObject().SetActive(false);
}

void ADButton::UnlockRewardAD() {
  AdEmpty* facade = AdEmpty::Instance.get();
  if (facade == nullptr) return;
  // The key as it is now: the unlock is paid even if the button is gone by the time the video ends.
  facade->ShowRewardPanel("观看视频解锁", [&prefs = engine().prefs(), unlockKey = key] {
    engine::Log::Info("解锁");
    prefs.SetInt(unlockKey, 1);
  });
}
