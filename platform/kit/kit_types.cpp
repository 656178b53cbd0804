/*
 * Describes kit components to the engine's type registry, so that their members and methods can be
 * reached by name. RegisterKitTypes is the way in: it adds the physics types, then runs one helper
 * for each group, and they share nothing but the registry. A Field is bound to a public member, a
 * Property is a small function that returns text, and an Operation is bound to a method. The names
 * are plain strings, so the compiler does not check them against the members.
 */
#include "platform/kit/kit_types.h"

#include "platform/engine/type_registry.h"
#include "platform/kit/ammo_readout.h"
#include "platform/kit/animation.h"
#include "platform/kit/animator.h"
#include "platform/kit/arrow_projectile.h"
#include "platform/kit/body_part_damage.h"
#include "platform/kit/bullet_mark.h"
#include "platform/kit/camera_control.h"
#include "platform/kit/grenade.h"
#include "platform/kit/npc_brain.h"
#include "platform/kit/npc_damage.h"
#include "platform/kit/object_pool.h"
#include "platform/kit/pooled_object.h"
#include "platform/kit/shooter_arsenal.h"
#include "platform/kit/shooter_player.h"
#include "platform/kit/shooter_weapon.h"
#include "platform/kit/weapon_pickup_item.h"
#include "platform/physics/physics_component_types.h"

namespace kit {
namespace {

// Covers the player and the camera that follows it. A member added to either class stays out of
// the registry until it gets a line here.
void RegisterPlayer(engine::TypeRegistry& registry) {
  // Use and Jump run OnUse and OnJump, so the registered name is not always the method's. isDead
  // is a method, with no member to bind, and is therefore given as the text "true" or "false".
  registry.Register<ShooterPlayer>("ShooterPlayer")
      .Field("hitPoints", &ShooterPlayer::hitPoints)
      .Field("maximumHitPoints", &ShooterPlayer::maximumHitPoints)
      .Field("walkSpeed", &ShooterPlayer::walkSpeed)
      .Field("runSpeed", &ShooterPlayer::runSpeed)
      .Field("crouchSpeed", &ShooterPlayer::crouchSpeed)
      .Field("jumpSpeed", &ShooterPlayer::jumpSpeed)
      .Field("gravity", &ShooterPlayer::gravity)
      .Field("sensitivity", &ShooterPlayer::sensitivity)
      .Field("touchSensitivity", &ShooterPlayer::touchSensitivity)
      .Field("standHeight", &ShooterPlayer::standHeight)
      .Field("crouchHeight", &ShooterPlayer::crouchHeight)
      .Field("eyeBelowTop", &ShooterPlayer::eyeBelowTop)
      .Field("useRange", &ShooterPlayer::useRange)
      .Field("readInput", &ShooterPlayer::readInput)
      .Field("cameraObject", &ShooterPlayer::cameraObject)
      .Field("hurtSound", &ShooterPlayer::hurtSound)
      .Property("isDead", [](const ShooterPlayer& p) { return p.isDead() ? "true" : "false"; })
      .Operation("Use", &ShooterPlayer::OnUse)
      .Operation("Jump", &ShooterPlayer::OnJump)
      .Operation("TakeDamage", &ShooterPlayer::TakeDamage);
  // While playerObj is empty CameraControl::LateUpdate does nothing, and eyeOffset counts only for
  // a camera outside the player's tree.
  registry.Register<CameraControl>("CameraControl")
      .Field("playerObj", &CameraControl::playerObj)
      .Field("eyeOffset", &CameraControl::eyeOffset);
}

// Each chain below stands alone: none uses the result of another.
void RegisterWeapons(engine::TypeRegistry& registry) {
  // haveWeapon, ammo and reserve are running state, bound in the same way as the tuning values. An
  // arrow can be picked up only for a weapon whose haveWeapon is true and whose kind is
  // Projectile.
  registry.Register<ShooterWeapon>("ShooterWeapon")
      .Field("weaponName", &ShooterWeapon::weaponName)
      .Field("kind", &ShooterWeapon::kind)
      .Field("damage", &ShooterWeapon::damage)
      .Field("fireRate", &ShooterWeapon::fireRate)
      .Field("range", &ShooterWeapon::range)
      .Field("magazineSize", &ShooterWeapon::magazineSize)
      .Field("maxAmmo", &ShooterWeapon::maxAmmo)
      .Field("reloadTime", &ShooterWeapon::reloadTime)
      .Field("reloadByMagazine", &ShooterWeapon::reloadByMagazine)
      .Field("automatic", &ShooterWeapon::automatic)
      .Field("pellets", &ShooterWeapon::pellets)
      .Field("spread", &ShooterWeapon::spread)
      .Field("projectilePrefab", &ShooterWeapon::projectilePrefab)
      .Field("projectileSpeed", &ShooterWeapon::projectileSpeed)
      .Field("bulletMarkPrefab", &ShooterWeapon::bulletMarkPrefab)
      .Field("pickupPrefab", &ShooterWeapon::pickupPrefab)
      .Field("fireSound", &ShooterWeapon::fireSound)
      .Field("reloadSound", &ShooterWeapon::reloadSound)
      .Field("haveWeapon", &ShooterWeapon::haveWeapon)
      .Field("ammo", &ShooterWeapon::ammo)
      .Field("reserve", &ShooterWeapon::reserve)
      .Property("slotNumber", [](const ShooterWeapon& w) { return std::to_string(w.slotNumber); });
  // grenadeAmount is asked of the arsenal on each read, so it has no field. Fire, Reload,
  // ThrowGrenade and SelectWeapon run methods whose names start with On.
  registry.Register<ShooterArsenal>("ShooterArsenal")
      .Field("weaponOrder", &ShooterArsenal::weaponOrder)
      .Field("grenadeOrder", &ShooterArsenal::grenadeOrder)
      .Field("firstWeapon", &ShooterArsenal::firstWeapon)
      .Field("maxWeapons", &ShooterArsenal::maxWeapons)
      .Field("extraGrenadesAtStart", &ShooterArsenal::extraGrenadesAtStart)
      .Field("readInput", &ShooterArsenal::readInput)
      .Field("seed", &ShooterArsenal::seed)
      .Field("currentWeapon", &ShooterArsenal::currentWeapon)
      .Property("grenadeAmount", [](const ShooterArsenal& a) { return std::to_string(a.GetGrenadeAmount()); })
      .Operation("Fire", &ShooterArsenal::OnFire)
      .Operation("Reload", &ShooterArsenal::OnReload)
      .Operation("ThrowGrenade", &ShooterArsenal::OnThrowGrenade)
      .Operation("NextWeapon", &ShooterArsenal::NextWeapon)
      .Operation("PreviousWeapon", &ShooterArsenal::PreviousWeapon)
      .Operation("SelectWeapon", &ShooterArsenal::OnSelectWeapon);
  // ArrowProjectile registers a PickUpItem as well; an operation's name belongs to its own type.
  registry.Register<WeaponPickupItem>("WeaponPickupItem")
      .Field("weaponNumber", &WeaponPickupItem::weaponNumber)
      .Field("ammoAmount", &WeaponPickupItem::ammoAmount)
      .Field("removeOnUse", &WeaponPickupItem::removeOnUse)
      .Field("pickUpOnTouch", &WeaponPickupItem::pickUpOnTouch)
      .Operation("PickUpItem", &WeaponPickupItem::PickUpItem);
  // A larger widthPerFontPoint makes smaller text: a screen 1920 wide gives size 48 at 40, but 24
  // at 80.
  registry.Register<AmmoReadout>("AmmoReadout")
      .Field("arsenal", &AmmoReadout::arsenal)
      .Field("label", &AmmoReadout::label)
      .Field("widthPerFontPoint", &AmmoReadout::widthPerFontPoint);
  // fuseTime is read when the fuse is armed, so a later change does not move the blast; radius and
  // damage are read when it goes off.
  registry.Register<Grenade>("Grenade")
      .Field("fuseTime", &Grenade::fuseTime)
      .Field("radius", &Grenade::radius)
      .Field("damage", &Grenade::damage)
      .Field("explosionSound", &Grenade::explosionSound);
  // Launch overwrites damage. A change to gravity acts from the next step, but lifetime is read
  // only when Start or Launch sets the expiry.
  registry.Register<ArrowProjectile>("ArrowProjectile")
      .Field("damage", &ArrowProjectile::damage)
      .Field("gravity", &ArrowProjectile::gravity)
      .Field("lifetime", &ArrowProjectile::lifetime)
      .Field("falling", &ArrowProjectile::falling)
      .Operation("PickUpItem", &ArrowProjectile::PickUpItem);
}

void RegisterNpcs(engine::TypeRegistry& registry) {
  // isDead is asked of the NPC itself, not worked out here from hitPoints.
  registry.Register<NpcDamage>("NpcDamage")
      .Field("hitPoints", &NpcDamage::hitPoints)
      .Field("maximumHitPoints", &NpcDamage::maximumHitPoints)
      .Field("deathMode", &NpcDamage::deathMode)
      .Field("deadBodyPrefab", &NpcDamage::deadBodyPrefab)
      .Field("heldWeapon", &NpcDamage::heldWeapon)
      .Field("ragdoll", &NpcDamage::ragdoll)
      .Field("ragdollPush", &NpcDamage::ragdollPush)
      .Field("isGameWin", &NpcDamage::isGameWin)
      .Field("healthSlider", &NpcDamage::healthSlider)
      .Property("isDead", [](const NpcDamage& n) { return n.isDead() ? "true" : "false"; })
      .Operation("OnMonsterDie", &NpcDamage::OnMonsterDie);
  // OnEnable clears headShotProduced, so a true set before then is lost. An npc set before Awake
  // is kept instead of the search through the parents.
  registry.Register<BodyPartDamage>("BodyPartDamage")
      .Field("damageMultiplier", &BodyPartDamage::damageMultiplier)
      .Field("headShotSound", &BodyPartDamage::headShotSound)
      .Field("headShotProduced", &BodyPartDamage::headShotProduced)
      .Field("npc", &BodyPartDamage::npc);
  // state is shown as the enum's number, so reordering its values changes what a reader of this
  // property sees.
  registry.Register<NpcBrain>("NpcBrain")
      .Field("waypoints", &NpcBrain::waypoints)
      .Field("waypointRadius", &NpcBrain::waypointRadius)
      .Field("walkSpeed", &NpcBrain::walkSpeed)
      .Field("runSpeed", &NpcBrain::runSpeed)
      .Field("turnSpeed", &NpcBrain::turnSpeed)
      .Field("gravity", &NpcBrain::gravity)
      .Field("sightRange", &NpcBrain::sightRange)
      .Field("sightAngle", &NpcBrain::sightAngle)
      .Field("eyeHeight", &NpcBrain::eyeHeight)
      .Field("aimHeight", &NpcBrain::aimHeight)
      .Field("sightInterval", &NpcBrain::sightInterval)
      .Field("attackRange", &NpcBrain::attackRange)
      .Field("fireInterval", &NpcBrain::fireInterval)
      .Field("damage", &NpcBrain::damage)
      .Field("accuracyNear", &NpcBrain::accuracyNear)
      .Field("accuracyFar", &NpcBrain::accuracyFar)
      .Field("loseInterest", &NpcBrain::loseInterest)
      .Field("target", &NpcBrain::target)
      .Field("animatedModel", &NpcBrain::animatedModel)
      .Field("fireSound", &NpcBrain::fireSound)
      .Field("seed", &NpcBrain::seed)
      .Property("state", [](const NpcBrain& b) { return std::to_string(static_cast<int>(b.state())); });
  // Stop keeps the last clip's name, so current has to be read together with isPlaying to know
  // whether that clip still runs.
  registry.Register<Animation>("Animation")
      .Field("clips", &Animation::clips)
      .Field("clip", &Animation::clip)
      .Field("playAutomatically", &Animation::playAutomatically)
      .Property("current", [](const Animation& a) { return a.current(); })
      .Property("isPlaying", [](const Animation& a) { return a.isPlaying() ? "true" : "false"; })
      .Operation("Stop", &Animation::Stop);
  // The parameters live in private maps under names chosen at run time, which leaves only
  // controller to bind.
  registry.Register<Animator>("Animator").Field("controller", &Animator::controller);
}

void RegisterPieces(engine::TypeRegistry& registry) {
  // Registered by name alone, with no members bound.
  registry.Register<ObjectPool>("ObjectPool");
  registry.Register<PooledObject>("PooledObject").Field("prefab", &PooledObject::prefab);
  // OnEnable sets alpha to 1 and Update works it out again once lifetime has passed, so a value
  // set from outside lasts only until one of them runs.
  registry.Register<BulletMark>("BulletMark")
      .Field("rootObject", &BulletMark::rootObject)
      .Field("lifetime", &BulletMark::lifetime)
      .Field("fadeTime", &BulletMark::fadeTime)
      .Field("alpha", &BulletMark::alpha);
}

}  // namespace

void RegisterKitTypes(engine::TypeRegistry& registry) {
  // Grenades and arrows look up rigid bodies and colliders on their own object, so the physics
  // types go into the same registry.
  physics::RegisterPhysicsTypes(registry);
  RegisterPlayer(registry);
  RegisterWeapons(registry);
  RegisterNpcs(registry);
  RegisterPieces(registry);
}

}  // namespace kit
