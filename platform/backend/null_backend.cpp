// Bookkeeping voices: a one-shot ends after its clip's length of unscaled time, a loop when stopped.
#include "platform/backend/null_backend.h"

namespace backend {

VoiceId NullBackend::PlayVoice(const SoundData& sound, float volume, bool loop) {
  VoiceId id = next_++;
  voices_[id] = Voice{sound.name, volume, loop, sound.lengthSeconds()};
  soundEvents.push_back({SoundEvent::Kind::Play, id, sound.name, volume, loop});
  return id;
}

void NullBackend::SetVoiceVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  if (it == voices_.end() || it->second.volume == volume) return;
  it->second.volume = volume;
  soundEvents.push_back({SoundEvent::Kind::Volume, voice, it->second.clip, volume, it->second.loop});
}

void NullBackend::StopVoice(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  soundEvents.push_back({SoundEvent::Kind::Stop, voice, it->second.clip, it->second.volume, it->second.loop});
  voices_.erase(it);
}

bool NullBackend::IsVoicePlaying(VoiceId voice) const { return voices_.count(voice) != 0; }

void NullBackend::AdvanceAudio(double seconds) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->second.loop) it->second.remaining -= seconds;
    if (!it->second.loop && it->second.remaining <= 0) {
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace backend
