#include "mission/game_over.h"

#include "ads/ad_empty.h"
#include "platform/engine/log.h"

void GameOver::OnEnable() {
  engine::Log::Info("游戏结束");
  // A mission scene loaded without the start-up scene's services shows the panel without the ad.
  if (AdEmpty* facade = AdEmpty::Instance.get()) facade->ADShowChaPing();
}
