// Voices of an audio source, kept in step with its volume and mute.
#include "platform/engine/audio_source.h"

#include "platform/engine/engine.h"
#include "platform/engine/setting_value.h"

namespace engine {

void AudioSource::set_volume(float v) {
  volume_ = SettingValue(v, 1, 0, 1);
  ApplyVolume();
}

void AudioSource::set_mute(bool m) {
  mute = m;
  ApplyVolume();
}

void AudioSource::ApplyVolume() {
  auto& backend = engine().backend();
  if (main_ != 0) backend.SetVoiceVolume(main_, Effective(1));
  for (const auto& shot : oneShots_) backend.SetVoiceVolume(shot.voice, Effective(shot.scale));
}

void AudioSource::Play() {
  auto& backend = engine().backend();
  if (main_ != 0) backend.StopVoice(main_);
  main_ = 0;
  if (!clip) return;
  main_ = backend.PlayVoice(clip->data(), Effective(1), loop);
}

void AudioSource::Stop() {
  if (main_ != 0) engine().backend().StopVoice(main_);
  main_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  volumeScale = SettingValue(volumeScale, 1, 0, 1);
  auto voice = engine().backend().PlayVoice(oneShot->data(), Effective(volumeScale), false);
  oneShots_.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const { return main_ != 0 && engine().backend().IsVoicePlaying(main_); }

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::Update() {
  auto& backend = engine().backend();
  std::erase_if(oneShots_, [&](const OneShot& s) { return !backend.IsVoicePlaying(s.voice); });
  // Looping is a property of the voice: a change of `loop` after Play takes effect from the next Play.
}

void AudioSource::OnDisable() {
  Stop();
  for (const auto& shot : oneShots_) engine().backend().StopVoice(shot.voice);
  oneShots_.clear();
}

void AudioSource::OnDestroy() { OnDisable(); }

}  // namespace engine
