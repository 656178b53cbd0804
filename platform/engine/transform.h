// Position, rotation and scale of a game object, relative to its parent, and the ordered list of its
// children.
#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  Vec3 localPosition{0, 0, 0};
  Quat localRotation{1, 0, 0, 0};
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  glm::mat4 localToWorld() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  void LookAt(Vec3 target);

  Transform* parent() const { return parent_; }
  // Keeps the world position when `keepWorld` is set, as level scripts expect when re-parenting.
  void SetParent(Transform* parent, bool keepWorld = true);
  Transform* root();
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  size_t GetSiblingIndex() const;
  // Moves this to the end of its parent's children: drawn over its siblings.
  void SetAsLastSibling();
  // A '/'-separated path of child names below this one; inactive children are found too.
  Transform* Find(std::string_view path) const;

 private:
  friend class Engine;
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
