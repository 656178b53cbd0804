// Bookkeeping voices: a one-shot ends after its clip's length of unscaled time, a loop when stopped.
#include "platform/backend/null_backend.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace backend {
namespace {

// The entry of a voice still sounding, or null; `voices` is in id order.
template <typename Voices>
auto Find(Voices& voices, VoiceId voice) -> decltype(voices.data()) {
  auto it = std::lower_bound(voices.begin(), voices.end(), voice,
                             [](const auto& entry, VoiceId id) { return entry.first < id; });
  return it != voices.end() && it->first == voice ? &*it : nullptr;
}

}  // namespace

VoiceId NullBackend::PlayVoice(const SoundData& sound, float volume, bool loop) {
  VoiceId id = next_++;
  voices_.emplace_back(id, Voice{sound.name, volume, loop, sound.lengthSeconds()});
  Record({SoundEvent::Kind::Play, id, sound.name, volume, loop});
  return id;
}

void NullBackend::SetVoiceVolume(VoiceId voice, float volume) {
  auto* it = Find(voices_, voice);
  // Bits, not ==: a value that never equals itself (NaN) must not count as a change every time.
  if (it == nullptr ||
      std::bit_cast<std::uint32_t>(it->second.volume) == std::bit_cast<std::uint32_t>(volume)) {
    return;
  }
  it->second.volume = volume;
  Record({SoundEvent::Kind::Volume, voice, it->second.clip, volume, it->second.loop});
}

void NullBackend::StopVoice(VoiceId voice) {
  auto* it = Find(voices_, voice);
  if (it == nullptr) return;
  Record({SoundEvent::Kind::Stop, voice, it->second.clip, it->second.volume, it->second.loop});
  voices_.erase(voices_.begin() + (it - voices_.data()));
}

void NullBackend::Record(SoundEvent event) {
  if (soundEvents.size() == kMaxSoundEvents) {
    soundEvents.pop_front();
    ++droppedSoundEvents;
  }
  soundEvents.push_back(std::move(event));
}

bool NullBackend::IsVoicePlaying(VoiceId voice) const { return Find(voices_, voice) != nullptr; }

void NullBackend::AdvanceAudio(double seconds) {
  for (auto& [id, voice] : voices_) {
    if (!voice.loop) voice.remaining -= seconds;
  }
  std::erase_if(voices_, [](const auto& entry) { return !entry.second.loop && entry.second.remaining <= 0; });
}

}  // namespace backend
