// Sound manager: registration, the one-time mission loop and the one-shots.
#include "core/sound_manager.h"

#include "platform/engine/engine.h"
#include "platform/engine/persistent_instance.h"

engine::Handle<SoundManager> SoundManager::Instance;

void SoundManager::Awake() { engine::RegisterPersistentInstance(Instance, *this); }

void SoundManager::Update() {
  // A duplicate lives until the end of the frame it was created in; it must not start a second loop.
  if (Instance.get() != this) return;
  if (!playSound || engine().scenes().GetActiveScene().name != "GamePlay") return;
  playSound = false;
  if (!_sound) return;
  // The engine fixes looping when a voice starts, so the flag goes first.
  _sound->loop = true;
  _sound->Play();
}

void SoundManager::PlayButtonSound() {
  if (_sound) _sound->PlayOneShot(buttonClick);
}

void SoundManager::PlayFireSound() {
  if (_sound) _sound->PlayOneShot(FireShot);
}
