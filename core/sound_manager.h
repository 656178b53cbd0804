// The one persistent owner of the game's shared sound source: button clicks and the mission-start shot play
// over it, and the first time "GamePlay" is active its own clip starts looping for the rest of the run. The
// source's volume is the save manager's business (the stored sound level, applied every frame).
#pragma once

#include <memory>

#include "platform/engine/audio_clip.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"

class SoundManager : public engine::Component {
 public:
  // The first manager created; later ones destroy their own object.
  static engine::Handle<SoundManager> Instance;

  engine::Handle<engine::AudioSource> _sound;  // the shared source; its own clip is the mission loop
  std::shared_ptr<engine::AudioClip> buttonClick;
  std::shared_ptr<engine::AudioClip> FireShot;
  bool playSound = true;  // the loop has yet to be started

  // One-shots over whatever the source plays, at the source's volume; several may sound at once.
  void PlayButtonSound();
  void PlayFireSound();

  void Awake() override;
  void Update() override;
};
