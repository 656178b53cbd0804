// What every menu screen asks of the run-long services: the click and the shot of the sound manager, a
// native ad from the facade, hiding the second network's banner, and the save record. Those services live
// in the start-up scene; a menu opened without them (a fixture scene, a scene loaded on its own) skips the
// step instead of failing.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

class SaveManager;

namespace menus {

void PlayClick();
void PlayFireSound();
// The facade's native ad, as every menu handler asks for it.
void AskNativeAd();
void HideBannerIfShown();
// The registered save manager, or null.
SaveManager* Saves();

// Hides every panel of `group`, then shows `shown`; missing panels are skipped.
void SwitchPanels(std::initializer_list<engine::Handle<engine::GameObject>> group,
                  const engine::Handle<engine::GameObject>& shown);
void SetShown(const engine::Handle<engine::GameObject>& object, bool shown);
void SetAllShown(const std::vector<engine::Handle<engine::GameObject>>& objects, bool shown);

}  // namespace menus
