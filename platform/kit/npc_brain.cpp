/*
 * A fixed step renews the sight result when its timer is due, lets Think choose the state from it,
 * acts on that state through Steer, Face and Shoot, then hands the measured speed to Animate.
 * Between checks, decisions rest on sees_, lastSeen_ and lastSeenAt_, which OnDamaged also writes
 * from outside the step. Dead is final: FixedUpdate and OnDamaged both return on it before
 * anything can change the state. NpcDamage calls Stop before PlayDeath, and its invoked
 * OnMonsterDie leads to StopSecondaryAnimation.
 */
#include "platform/kit/npc_brain.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/kit/animation.h"
#include "platform/kit/animator.h"
#include "platform/kit/damage_info.h"
#include "platform/kit/kit_hooks.h"
#include "platform/kit/kit_layers.h"
#include "platform/kit/npc_damage.h"
#include "platform/kit/shooter_player.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace kit {
namespace {

// The walk starts at the object itself and climbs its parents, so a ray that strikes a limb's
// collider still counts as striking the target that owns the limb.
bool IsUnder(const engine::GameObject& object, const engine::GameObject& root) {
  for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (&t->gameObject() == &root) return true;
  }
  return false;
}

engine::Vec3 Flat(engine::Vec3 v) { return {v.x, 0, v.z}; }

// Yaw 0 faces +Z and 90 faces +X, matching the forward axis used by the sight cone; hence x comes
// before z in atan2.
float YawOf(engine::Vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

// The signed smallest turn from `from` to `to`, in degrees.
float TurnBetween(float from, float to) {
  // fmod leaves a value between -360 and 360, so one correction is enough: from 350 to 10 gives
  // -340, which becomes +20.
  float turn = std::fmod(to - from, 360.0f);
  if (turn > 180) turn -= 360;
  if (turn < -180) turn += 360;
  return turn;
}

}  // namespace

void NpcBrain::Awake() {
  if (!animatedModel) animatedModel = &gameObject();
}

void NpcBrain::Start() {
  if (!target) target = engine().FindWithTag("Player");
  if (engine::GameObject* t = target.get()) {
    // The tagged object may sit below or above the one with the player component, so both
    // directions are searched. If neither has it, player_ stays null and sight checks skip the
    // death test.
    player_ = t->GetComponentInParent<ShooterPlayer>();
    if (!player_) player_ = t->GetComponentInChildren<ShooterPlayer>();
  }
  // Adding the instance id gives NPCs that share a seed different random sequences.
  random_.Seed(static_cast<uint64_t>(seed) * 0x2545F4914F6CDD1Dull + gameObject().instanceId());
  // Sight checks of many NPCs spread over the interval instead of landing in the same step.
  const double phase = std::fmod(static_cast<double>(gameObject().instanceId()) * 0.6180339887, 1.0);
  // Ids 1, 2 and 3 give phases of about 0.62, 0.24 and 0.85, so with a 0.25 s interval their first
  // checks fall roughly 0.15, 0.06 and 0.21 s from now.
  nextSight_ = engine().time().timeAsDouble() + sightInterval * phase;
}

engine::Vec3 NpcBrain::TargetPoint() const {
  engine::GameObject* t = target.get();
  return t != nullptr ? t->transform().position() + engine::Vec3(0, aimHeight, 0) : engine::Vec3(0);
}

bool NpcBrain::CanSeeTarget() const {
  engine::GameObject* t = target.get();
  if (t == nullptr || !t->activeInHierarchy() || (player_ && player_->isDead())) return false;
  const engine::Vec3 eye = transform().position() + engine::Vec3(0, eyeHeight, 0);
  const engine::Vec3 to = TargetPoint() - eye;
  const float distance = glm::length(to);
  if (distance > sightRange) return false;
  // At almost no distance there is no direction to divide out, so the cone test is skipped and the
  // target counts as in front.
  if (distance > 1e-3f) {
    const engine::Vec3 forward = transform().rotation() * engine::Vec3(0, 0, 1);
    // Compares cosines instead of angles: a 120 degree cone has a 60 degree half angle, so a dot
    // product below 0.5 is outside. Height counts too, as neither vector is flattened.
    if (glm::dot(to / distance, forward) < std::cos(glm::radians(sightAngle * 0.5f))) return false;
  }
  physics::PhysicsSystem* system = physics::PhysicsSystem::Of(engine());
  if (system == nullptr) return true;
  // The ray runs 0.5 past the aim point so that it can reach a collider surface lying a little
  // behind it. Hitting nothing counts as not seen.
  auto hit = system->Raycast(eye, to, distance + 0.5f, {.mask = kSightMask});
  return hit && IsUnder(*hit->gameObject, *t);
}

void NpcBrain::FixedUpdate() {
  if (state_ == NpcState::Dead) return;
  const double now = engine().time().timeAsDouble();
  if (now >= nextSight_) {
    // Counted from now and not from the missed due time, so a long gap leads to one check and not
    // a burst of them.
    nextSight_ = now + sightInterval;
    grounded_ = false;  // a standing NPC feels for the ground again now and then
    sees_ = CanSeeTarget();
    if (sees_) {
      lastSeen_ = now;
      lastSeenAt_ = target->transform().position();
    }
  }
  Think(now);
  const float dt = engine().time().fixedDeltaTime();
  switch (state_) {
    case NpcState::Patrol:
      if (!waypoints.empty()) {
        // The modulo keeps the index in range even if the list was shortened since the last step.
        engine::GameObject* point = waypoints[waypoint_ % waypoints.size()].get();
        // A missing waypoint is passed over like a reached one: the NPC stands for this step and
        // heads for the next point in the following one.
        if (point == nullptr ||
            glm::length(Flat(point->transform().position() - transform().position())) < waypointRadius) {
          waypoint_ = (waypoint_ + 1) % waypoints.size();
          Steer(transform().position(), 0, dt);
        } else {
          Steer(point->transform().position(), walkSpeed, dt);
        }
      } else {
        Steer(transform().position(), 0, dt);
      }
      break;
    case NpcState::Chase:
      Steer(lastSeenAt_, runSpeed, dt);
      break;
    case NpcState::Attack:
      // Steer does not turn the NPC at zero speed, so aiming needs its own call; Steer still runs
      // to apply gravity.
      Face(TargetPoint(), dt);
      Steer(transform().position(), 0, dt);
      if (now >= nextShot_) {
        nextShot_ = now + fireInterval;
        Shoot();
      }
      break;
    case NpcState::Dead:
      break;
  }
  // Uses the distance really covered, so an NPC whose capsule is blocked by a wall does not run on
  // the spot.
  Animate(moved_);
}

void NpcBrain::Think(double now) {
  if (sees_) {
    // Attack range is measured on the ground plane, unlike sight range, which includes height.
    const float distance = glm::length(Flat(TargetPoint() - transform().position()));
    // Applies only on entering Attack. The max keeps a later pending shot: after firing at 10.0
    // with a 0.8 s interval, re-entering at 10.1 proposes 10.5, but 10.8 stands, so stepping in
    // and out of range cannot speed up its fire.
    if (state_ != NpcState::Attack && distance <= attackRange) {
      // A first shot only after a moment's aim.
      nextShot_ = std::max(nextShot_, now + fireInterval * 0.5);
    }
    state_ = distance <= attackRange ? NpcState::Attack : NpcState::Chase;
    return;
  }
  // Losing sight turns an attack into a chase towards the remembered spot; the next test then ends
  // the chase once that memory is older than loseInterest.
  if (state_ == NpcState::Attack) state_ = NpcState::Chase;
  if (state_ == NpcState::Chase && now - lastSeen_ > loseInterest) state_ = NpcState::Patrol;
}

void NpcBrain::Face(engine::Vec3 point, float dt) {
  const engine::Vec3 to = Flat(point - transform().position());
  // A point straight above or below gives no heading, and atan2(0, 0) would swing the NPC towards
  // +Z.
  if (glm::length(to) < 1e-3f) return;
  const float yaw = engine::ToEulerDegrees(transform().rotation()).y;
  // At 270 degrees per second and a 0.02 s step the limit is 5.4 degrees, so a 20 degree turn
  // takes four steps.
  const float turn = std::clamp(TurnBetween(yaw, YawOf(to)), -turnSpeed * dt, turnSpeed * dt);
  transform().SetRotation(glm::angleAxis(glm::radians(yaw + turn), engine::Vec3(0, 1, 0)));
}

void NpcBrain::Steer(engine::Vec3 destination, float speed, float dt) {
  engine::Vec3 horizontal(0);
  const engine::Vec3 to = Flat(destination - transform().position());
  const float distance = glm::length(to);
  if (speed > 0 && distance > 0.05f) {
    Face(destination, dt);
    // The min stops the step at the destination instead of overshooting it and turning back.
    horizontal = to / distance * std::min(speed * dt, distance);
  }
  // Standing on the ground with nowhere to go costs nothing.
  if (horizontal == engine::Vec3(0) && grounded_) {
    // Without this reset Animate would go on showing the last walking speed. The shortcut ends
    // when FixedUpdate clears grounded_ at a sight check, which lets an NPC fall if its floor has
    // gone.
    moved_ = 0;
    return;
  }
  verticalSpeed_ -= gravity * dt;
  const engine::Vec3 delta = horizontal + engine::Vec3(0, verticalSpeed_ * dt, 0);
  physics::PhysicsSystem* system = physics::PhysicsSystem::Of(engine());
  auto* capsule = capsule_.Get(gameObject());
  if (system == nullptr || capsule == nullptr || !capsule->body()) {
    // With no physics body to move, the position is set directly and height stays as it is;
    // clearing the fall speed keeps it from building up.
    transform().SetPosition(transform().position() + horizontal);
    verticalSpeed_ = 0;
    moved_ = glm::length(horizontal) / dt;
    return;
  }
  const physics::CapsuleMove move = system->MoveCapsule(*capsule, delta);
  grounded_ = move.grounded;
  if (move.grounded) verticalSpeed_ = 0;
  moved_ = glm::length(Flat(move.moved)) / dt;
}

void NpcBrain::Shoot() {
  engine::GameObject* t = target.get();
  if (t == nullptr || !sees_) return;
  const engine::Vec3 eye = transform().position() + engine::Vec3(0, eyeHeight, 0);
  const engine::Vec3 to = TargetPoint() - eye;
  const float distance = glm::length(to);
  const float reach = std::clamp(distance / std::max(attackRange, 0.01f), 0.0f, 1.0f);
  // At 9 of 18 units, reach is 0.5 and the chance is 0.85 - 0.6 * 0.5 = 0.55. No ray is cast here;
  // the last sight check stands in for a clear line.
  const float chance = accuracyNear + (accuracyFar - accuracyNear) * reach;
  if (fireSound) {
    if (auto* source = GetComponent<engine::AudioSource>()) source->PlayOneShot(fireSound);
  }
  // The roll comes after the sound, so a miss is heard as well.
  if (random_.Unit() >= chance) return;
  DamageInfo hit;
  hit.amount = damage;
  hit.attacker = &gameObject();
  hit.attackerPosition = transform().position();
  hit.point = TargetPoint();
  hit.direction = distance > 0 ? to / distance : engine::Vec3(0, 0, 1);
  DealDamage(*t, hit);
}

void NpcBrain::OnDamaged(const DamageInfo& hit) {
  if (state_ == NpcState::Dead || hit.attacker == nullptr || !IsPlayer(hit.attacker)) return;
  // Shot at: it knows where from, and looks at once.
  const double now = engine().time().timeAsDouble();
  // Without a fresh time Think could drop the new chase back to Patrol in the next step.
  lastSeen_ = now;
  lastSeenAt_ = hit.attackerPosition;
  if (state_ == NpcState::Patrol) state_ = NpcState::Chase;
  nextSight_ = now;
}

void NpcBrain::Stop() {
  state_ = NpcState::Dead;
  sees_ = false;
}

void NpcBrain::Animate(float speed) {
  engine::GameObject* model = animatedModel.get();
  if (model == nullptr) return;
  if (auto* animator = animator_.Get(*model); animator != nullptr && animator->enabled()) {
    animator->SetFloat("Speed", speed);
    animator->SetBool("Shoot", state_ == NpcState::Attack);
    return;
  }
  auto* legacy = legacy_.Get(*model);
  if (legacy == nullptr || !legacy->enabled()) return;
  // With speeds 1.6 and 3.5 the run clip starts above 2.55, so each gait lies well clear of the
  // border.
  const char* clip = state_ == NpcState::Attack           ? "shoot"
                     : speed > (walkSpeed + runSpeed) / 2 ? "run"
                     : speed > 0.1f                       ? "walk"
                                                          : "idle";
  legacy->CrossFade(clip);
  if (Animation* secondary = SecondaryAnimation(); secondary != nullptr && secondary != legacy)
    secondary->CrossFade(clip);
}

Animation* NpcBrain::SecondaryAnimation() {
  if (!secondaryLooked_) {
    // Set before the search, so a failed one is not repeated in every step; a secondary animation
    // added later is therefore not noticed.
    secondaryLooked_ = true;
    auto lastChildAnimation = [](const engine::Transform* parent) -> Animation* {
      if (parent == nullptr || parent->childCount() == 0) return nullptr;
      return parent->GetChild(parent->childCount() - 1)->gameObject().GetComponent<Animation>();
    };
    engine::GameObject* model = animatedModel ? animatedModel.get() : &gameObject();
    Animation* found = lastChildAnimation(model->transform().parent());
    if (found == nullptr) found = lastChildAnimation(&transform());
    secondary_ = found;
  }
  return secondary_.get();
}

void NpcBrain::PlayDeath(NpcDamage& npc) {
  engine::GameObject* model = animatedModel ? animatedModel.get() : &gameObject();
  // An Animator handles the death by its parameter alone: no legacy hook, no secondary clip and no
  // OnMonsterDie.
  if (auto* animator = model->GetComponent<Animator>(); animator != nullptr && animator->enabled()) {
    animator->SetBool("Dead", true);
    return;
  }
  auto* legacy = model->GetComponent<Animation>();
  if (legacy == nullptr) return;
  legacy->set_enabled(false);
  if (KitHooks* hooks = HooksOf(engine())) hooks->OnLegacyAnimationDeath(npc);
  if (Animation* secondary = SecondaryAnimation()) {
    secondary->Play("die");
    npc.Invoke("OnMonsterDie", 2.0f);
  }
}

void NpcBrain::StopSecondaryAnimation() {
  // Reads the stored handle and not SecondaryAnimation(), so stopping never starts a search.
  if (Animation* secondary = secondary_.get()) {
    secondary->Stop();
    secondary->set_enabled(false);
  }
}

}  // namespace kit
