// Game objects, their transforms and activation.
#include "platform/engine/game_object.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {

// Keeps each object's cached active flag, its place in the hierarchy and the start of its
// components' lives. SetActive and SetParent first bring the cached flags of the whole subtree up
// to date and only then notify the engine, so callbacks see a consistent tree. Transforms store
// local values only; world values are worked out on every call by walking up the parents, so
// moving a parent needs no update of its children. Attach hands a component to the engine and, on
// an active object, runs Awake and then OnEnable.
GameObject::GameObject(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy_);
  // This also ends the recursion at a child that is switched off itself: its flag was false and
  // stays false.
  if (now == activeInHierarchy_) return;  // nothing below changes either
  // Must come before the assignment, while the object still holds its old state.
  engine_.NoteActiveChange(*this);
  activeInHierarchy_ = now;
  // Children read this object's flag, so they can only be refreshed after it is set.
  for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent the object is inactive before and after, so only activeSelf_ changes
  // and no notification goes out.
  bool parentActive = transform_.parent() == nullptr || transform_.parent()->gameObject().activeInHierarchy();
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (parentActive && alive()) engine_.NotifyActiveChanged(*this, active);
}

std::string GameObject::path() const {
  std::string out = name_;
  // Walks upwards and prepends each name: "Leaf", then "Child/Leaf", then "Root/Child/Leaf".
  for (const Transform* t = transform_.parent(); t != nullptr; t = t->parent())
    out = t->gameObject().name() + "/" + out;
  return out;
}

void GameObject::Attach(std::shared_ptr<Component> component, std::type_index type) {
  // Taken before the move below, which empties component.
  Component* raw = component.get();
  engine_.Adopt(*this, std::move(component), engine_.registry().Find(type));
  // On an inactive object neither Awake nor OnEnable is sent here.
  if (activeInHierarchy()) {
    // Set before the call, so code reached from inside Awake already sees the component as awoken.
    raw->awoken_ = true;
    engine_.Guarded("Awake", raw, [&] { raw->Awake(); });
    // Awake may have destroyed or disabled the component, switched the object off, or caused
    // OnEnable to be sent already, so everything is checked again. enableSent_ prevents a second
    // OnEnable.
    if (raw->alive() && raw->enabled_ && activeInHierarchy() && !raw->enableSent_) {
      raw->enableSent_ = true;
      engine_.MarkStartPending();
      engine_.Guarded("OnEnable", raw, [&] { raw->OnEnable(); });
    }
  }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  // A type without a factory is logged and gives null, leaving the object unchanged.
  if (!type.create) {
    Log::Error("cannot create a component of type " + type.name);
    return nullptr;
  }
  auto component = type.create();
  Component* raw = component.get();
  // On an active object Awake and OnEnable have run by the time this returns. Guarded logs what
  // they throw, so the caller still gets the component.
  Attach(std::move(component), type.type);
  return raw;
}

// ---- Transform ----

glm::mat4 Transform::localToWorld() const {
  // Translation * rotation * scale written out: the same numbers as the three-matrix product, without its two
  // full multiplications at every level of the hierarchy.
  glm::mat4 local = glm::mat4_cast(localRotation);
  // Scaling the columns of the rotation matrix equals multiplying by a scale matrix on the right.
  local[0] *= localScale.x;
  local[1] *= localScale.y;
  local[2] *= localScale.z;
  local[3] = glm::vec4(localPosition, 1);
  // Under a parent at (10, 0, 0) with scale 2, a local position of (1, 0, 0) ends up at (12, 0,
  // 0).
  return parent_ ? parent_->localToWorld() * local : local;
}

// localPosition is in the parent's space, so it goes through the parent's matrix and not this
// transform's own.
Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

// Combines rotations only; scale plays no part.
Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quat world) {
  // Solves world = parent * local for local, so the inverse has to stand on the left.
  localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorld() * glm::vec4(local, 1)); }

// Needs an invertible matrix, so no scale from here up to the root may be zero on any axis.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(localToWorld()) * glm::vec4(world, 1));
}

void Transform::LookAt(Vec3 target) {
  Vec3 dir = target - position();
  // A target at the same spot gives no direction and normalizing would divide by zero, so the
  // rotation is left alone.
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // Forward is +Z; yaw about Y then pitch about X keeps the horizon level.
  float yaw = std::atan2(dir.x, dir.z);
  // The clamp guards against rounding that puts dir.y just past 1, where asin gives NaN. The minus
  // is there because a positive turn about X tips +Z downwards; a target straight above gives -90
  // degrees.
  float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f));
  SetRotation(glm::angleAxis(yaw, Vec3(0, 1, 0)) * glm::angleAxis(pitch, Vec3(1, 0, 0)));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  // Starts at the new parent itself, so this refuses both a transform as its own parent and any of
  // its descendants.
  for (Transform* p = parent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Read before relinking, because both depend on the current parent.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  bool wasActive = owner_.activeInHierarchy();
  if (parent_ != nullptr) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_ != nullptr) {
    parent_->children_.push_back(this);
    // The object moves to its new parent's scene; one that becomes a root keeps the scene it had.
    owner_.engine().SetObjectScene(owner_, parent_->gameObject().scene());
  }
  owner_.RefreshActiveInHierarchy();
  // Keeps position and rotation but not scale, so the world size can change under a scaled parent.
  // Without keepWorld the local values stay and are read relative to the new parent.
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
  bool nowActive = owner_.activeInHierarchy();
  // Sent last, once the links, flags and placement are final, and only if the active state really
  // changed.
  if (wasActive != nowActive) owner_.engine().NotifyActiveChanged(owner_, nowActive);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

// A root gives 0, the same as a first child.
size_t Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  for (size_t i = 0; i < parent_->children_.size(); ++i) {
    if (parent_->children_[i] == this) return i;
  }
  return 0;
}

void Transform::SetAsLastSibling() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  auto at = std::find(siblings.begin(), siblings.end(), this);
  // Moves this one to the end and keeps the order of the others: moving B in A B C D gives A C D
  // B.
  if (at != siblings.end()) std::rotate(at, at + 1, siblings.end());
}

// Matches each part of the path against direct children only, starting below this transform.
// Inactive children count, dead ones do not, and the first child with the name is followed. An
// empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : at->children_) {
      if (child->gameObject().alive() && child->gameObject().name() == name) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  // The search starts from a const this, but callers get a transform they can change.
  return const_cast<Transform*>(at);
}

}  // namespace engine
