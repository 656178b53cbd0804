// A thrown grenade: a dynamic body that bounces about and explodes after `fuseTime`, damaging every NPC
// (once, through its hit zone nearest the blast) and the player within `radius`, less with distance. Its hits
// say they are explosions and are dealt by the thrower.
#pragma once

#include <memory>

#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace kit {

class Grenade : public engine::Component {
 public:
  float fuseTime = 2.5f;
  float radius = 6;
  float damage = 150;  // at the centre, falling to 0 at the radius
  std::shared_ptr<engine::AudioClip> explosionSound;

  void Start() override;
  void Update() override;

  // Sets it flying; it never collides with the thrower.
  void Throw(engine::GameObject* thrower, engine::Vec3 velocity);
  // Goes off now (once); returns how many NPCs and players it reached.
  int Explode();
  bool exploded() const { return exploded_; }

 private:
  engine::Handle<engine::GameObject> thrower_;
  engine::Vec3 thrownFrom_{0, 0, 0};
  double explodeAt_ = 0;
  bool armed_ = false;
  bool exploded_ = false;
};

}  // namespace kit
