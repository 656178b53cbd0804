// Bookkeeping voices: a one-shot ends after its clip's length of unscaled time, a loop when stopped.
#include "platform/backend/null_backend.h"

#include <bit>
#include <cstdint>

namespace backend {

VoiceId NullBackend::PlayVoice(const SoundData& sound, float volume, bool loop) {
  VoiceId id = next_++;
  voices_[id] = Voice{sound.name, volume, loop, sound.lengthSeconds()};
  Record({SoundEvent::Kind::Play, id, sound.name, volume, loop});
  return id;
}

void NullBackend::SetVoiceVolume(VoiceId voice, float volume) {
  auto it = voices_.find(voice);
  // Bits, not ==: a value that never equals itself (NaN) must not count as a change every time.
  if (it == voices_.end() ||
      std::bit_cast<std::uint32_t>(it->second.volume) == std::bit_cast<std::uint32_t>(volume)) {
    return;
  }
  it->second.volume = volume;
  Record({SoundEvent::Kind::Volume, voice, it->second.clip, volume, it->second.loop});
}

void NullBackend::StopVoice(VoiceId voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Record({SoundEvent::Kind::Stop, voice, it->second.clip, it->second.volume, it->second.loop});
  voices_.erase(it);
}

void NullBackend::Record(SoundEvent event) {
  if (soundEvents.size() == kMaxSoundEvents) {
    soundEvents.pop_front();
    ++droppedSoundEvents;
  }
  soundEvents.push_back(std::move(event));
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
