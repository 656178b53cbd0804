/*
 * Keeps the clip state: Play sets the name and restarts the clock, Update advances it, and Stop
 * clears all but the name.
 */
#include "platform/kit/animation.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace kit {

void Animation::OnEnable() {
  if (playAutomatically && !playing_ && !clip.empty()) Play(clip);
}

void Animation::Update() {
  if (playing_) time_ += engine().time().deltaTime();
}

bool Animation::Has(const std::string& name) const {
  return clips.empty() || std::find(clips.begin(), clips.end(), name) != clips.end();
}

bool Animation::Play(const std::string& name) {
  if (!Has(name)) return false;
  current_ = name;
  playing_ = true;
  time_ = 0;
  return true;
}

bool Animation::CrossFade(const std::string& name) {
  // Play would set the clock back to 0, so a clip already running is left alone.
  if (IsPlaying(name)) return true;
  return Play(name);
}

void Animation::Stop() {
  playing_ = false;
  time_ = 0;
}

}  // namespace kit
