// Legacy clip animation, as state: which named clip plays and for how long. The NPC brain drives it; drawing
// a pose from it is the renderer's job later. Registered as "Animation".
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace kit {

class Animation : public engine::Component {
 public:
  std::vector<std::string> clips;  // the clips it has; empty: any name plays
  std::string clip;                // the default clip
  bool playAutomatically = true;

  void OnEnable() override;
  void Update() override;

  // False (and nothing changes) for a clip it does not have.
  bool Play(const std::string& name);
  // Plays unless the clip is already the one playing.
  bool CrossFade(const std::string& name);
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(const std::string& name) const { return playing_ && current_ == name; }
  const std::string& current() const { return current_; }
  float clipTime() const { return time_; }

 private:
  bool Has(const std::string& name) const;
  std::string current_;
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace kit
