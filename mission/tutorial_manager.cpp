/*
 * Stops scaled time on waking; nothing here starts it again.
 */
#include "mission/tutorial_manager.h"

#include "platform/engine/engine.h"

void TutorialManager::Awake() { engine().time().set_timeScale(0); }
