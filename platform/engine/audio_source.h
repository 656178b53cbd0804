// A sound emitter. Its own clip plays with Play (looping when `loop` is set); PlayOneShot overlays further
// clips without stopping it. Every voice follows the source's volume (0 silence to 1 full) and mute, as they
// change.
#pragma once

#include <memory>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/setting_value.h"

namespace engine {

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  float volume() const { return volume_; }
  // 0 silence to 1 full; NaN counts as 1, the volume of a new source.
  void set_volume(float v);
  void set_mute(bool m);

  void Play();
  void Stop();
  // `volumeScale` 0 to 1 of the source's volume; NaN counts as 1.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
  bool isPlaying() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  float volume_ = 1;

 private:
  // `volume_` is also written directly (scene files, scenarios), so it is checked again here.
  float Effective(float scale) const { return mute ? 0 : SettingValue(volume_, 1, 0, 1) * scale; }
  void ApplyVolume();
  backend::VoiceId main_ = 0;
  struct OneShot {
    backend::VoiceId voice;
    float scale;
  };
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
