// An NPC's behaviour: patrols its waypoints, looks for the player in a sight cone with a line-of-sight ray a
// few times a second (spread over frames), chases where it last saw the player, and stands to shoot when in
// range, hitting more often the nearer it is. A hit from the player makes it turn on the attacker. It drives
// a legacy Animation ("idle", "walk", "run", "shoot", "die") or, when its model has one, an Animator
// ("Speed", "Shoot", "Dead").
//
// A legacy-animated NPC dying into its ragdoll disables its animation (KitHooks::OnLegacyAnimationDeath);
// its secondary synchronised animation (the legacy Animation of the last child of the animated model's
// parent, else of the NPC's own last child; looked up once) plays "die", and "OnMonsterDie" is invoked on the
// NpcDamage 2 s later.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/audio_clip.h"
#include "platform/engine/cached_component.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/kit/kit_random.h"

namespace physics {
class Collider;
}

namespace kit {

class Animation;
class Animator;
class NpcDamage;
class ShooterPlayer;
struct DamageInfo;

enum class NpcState { Patrol = 0, Chase = 1, Attack = 2, Dead = 3 };

class NpcBrain : public engine::Component {
 public:
  std::vector<engine::Handle<engine::GameObject>> waypoints;
  float waypointRadius = 0.6f;
  float walkSpeed = 1.6f;
  float runSpeed = 3.5f;
  float turnSpeed = 270;  // degrees per second
  float gravity = 18;
  float sightRange = 30;
  float sightAngle = 120;  // the whole cone, degrees
  float eyeHeight = 1.6f;
  float aimHeight = 1.2f;       // where on the target it looks and shoots, above the target's feet
  float sightInterval = 0.25f;  // seconds between sight checks
  float attackRange = 18;
  float fireInterval = 0.8f;
  float damage = 6;
  float accuracyNear = 0.85f;                 // chance to hit at point blank
  float accuracyFar = 0.25f;                  // chance to hit at attackRange
  float loseInterest = 6;                     // seconds without sight before it goes back to patrolling
  engine::Handle<engine::GameObject> target;  // the player (found by the tag "Player" when not set)
  engine::Handle<engine::GameObject> animatedModel;  // this object when not set
  std::shared_ptr<engine::AudioClip> fireSound;
  int seed = 7;

  NpcState state() const { return state_; }
  bool seesTarget() const { return sees_; }

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  void OnDamaged(const DamageInfo& hit);
  // The NPC died: no more moving, seeing or shooting.
  void Stop();
  // The death animation of a ragdoll death (see above).
  void PlayDeath(NpcDamage& npc);
  void StopSecondaryAnimation();
  Animation* SecondaryAnimation();

  // One sight check now (normally run every `sightInterval`).
  bool CanSeeTarget() const;

 private:
  void Think(double now);
  void Steer(engine::Vec3 destination, float speed, float dt);
  void Face(engine::Vec3 point, float dt);
  void Fall(float dt);
  void Shoot();
  void Animate(float speed);
  engine::Vec3 TargetPoint() const;

  NpcState state_ = NpcState::Patrol;
  bool sees_ = false;
  double nextSight_ = 0;
  double lastSeen_ = -1e9;
  double nextShot_ = 0;
  engine::Vec3 lastSeenAt_{0, 0, 0};
  size_t waypoint_ = 0;
  float verticalSpeed_ = 0;
  bool grounded_ = false;
  float moved_ = 0;  // horizontal speed of the last step, for the animation
  bool secondaryLooked_ = false;
  engine::Handle<Animation> secondary_;
  // Looked up in every step: kept, and looked up again only when their objects gain components.
  engine::CachedComponent<physics::Collider> capsule_;
  engine::CachedComponent<Animator> animator_;
  engine::CachedComponent<Animation> legacy_;
  engine::Handle<ShooterPlayer> player_;
  KitRandom random_;
};

}  // namespace kit
