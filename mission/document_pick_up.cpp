/*
 * Finds the player through the main camera at start and makes the document's colliders ignore the
 * player's capsule. Picking it up only raises a flag on the objective manager, which GameManager
 * polls in its win check, so nothing here ends the mission. Before the object is destroyed, the
 * marks and arrows attached to it are released, because children go with their parent.
 */
#include "mission/document_pick_up.h"

#include "mission/objective_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/arrow_projectile.h"
#include "platform/kit/bullet_mark.h"
#include "platform/kit/camera_control.h"
#include "platform/kit/object_pool.h"
#include "platform/kit/shooter_player.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

void DocumentPickUp::Start() {
  myTransform = &transform();
  kit::CameraControl* camera = kit::CameraControl::Main(engine());
  playerObj = camera != nullptr ? camera->playerObj.get() : nullptr;
  player = playerObj ? playerObj->GetComponent<kit::ShooterPlayer>() : nullptr;
  physics::PhysicsSystem* physics = physics::PhysicsSystem::Of(engine());
  physics::CapsuleCollider* capsule = player ? player->capsule() : nullptr;
  // Without a physics system or a player capsule the document keeps its normal collisions; picking
  // it up does not depend on either.
  if (physics == nullptr || capsule == nullptr) return;
  for (auto* own : gameObject().GetComponents<physics::Collider>()) physics->IgnoreCollision(*own, *capsule);
}

void DocumentPickUp::PickUpItem() {
  engine::Log::Info("true");
  // Set before the `removeOnUse` test, so a document that stays in the scene counts as taken too.
  if (ObjectiveManager* objectives = ObjectiveManager::Instance.get()) objectives->isPickedUp = true;
  if (!removeOnUse) return;
  FreePooledObjects();
  engine().Destroy(gameObject());
}

void DocumentPickUp::FreePooledObjects() {
  for (kit::BulletMark* mark : gameObject().GetComponentsInChildren<kit::BulletMark>(true)) {
    // Without a pool the mark is still deactivated, but it remains below the document and is
    // destroyed with it.
    if (kit::ObjectPool* pool = kit::ObjectPool::Instance.get()) {
      mark->rootTransform().SetParent(&pool->transform(), true);
    }
    mark->root().SetActive(false);
  }
  for (kit::ArrowProjectile* arrow : gameObject().GetComponentsInChildren<kit::ArrowProjectile>(true)) {
    arrow->transform().SetParent(nullptr, true);
    // Undoes the stuck state: a non-kinematic body can fall, a solid box can land instead of
    // passing through, and the tag lets the use action find the arrow.
    if (physics::Rigidbody* body = arrow->rigidbody()) body->set_isKinematic(false);
    if (physics::BoxCollider* box = arrow->boxCollider()) box->set_isTrigger(false);
    arrow->gameObject().set_tag("Usable");
    arrow->falling = true;
  }
}
