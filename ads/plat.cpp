// Store-platform switch for one object.
#include "ads/plat.h"

#include "ads/ad_empty.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"

void plat::Start() {
  thisObject = &gameObject();
  // On OPPO the object stays as the scene has it.
  if (AdEmpty::CurrentPlatform() == AdEmpty::platformName::OPPO) return;
  thisObject->SetActive(false);
  engine::Log::Info("成功设置");
}
