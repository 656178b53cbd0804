// Base of everything the engine owns and hands out weak handles to: game objects and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
 public:
  virtual ~Object() = default;
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // False from the moment the engine really destroys the object (end of frame after Destroy).
  bool alive() const { return alive_; }
  uint64_t instanceId() const { return instanceId_; }

 private:
  friend class Engine;
  friend class GameObject;
  template <typename T>
  friend class Handle;
  bool alive_ = true;
  uint64_t instanceId_ = 0;
  std::weak_ptr<Object> self_;
};

}  // namespace engine
