// Weak references to engine objects. A handle reads as absent (null) once its object is destroyed, so "a
// controller whose scene was unloaded" needs no bookkeeping by the holder. Static `Instance` fields are
// handles.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "platform/engine/object.h"

namespace engine {

template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): reads like a pointer
  Handle(T* object) {        // NOLINT(google-explicit-constructor)
    if (object != nullptr) {
      base_ = object;
      ref_ = base_->self_;
      raw_ = object;
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}  // NOLINT

  // One thread at a time uses the engine's objects, so an unexpired reference keeps the object there while
  // it is read: no need to lock it (two atomic counts on a control block, in every brain every step).
  T* get() const {
    if (raw_ == nullptr || ref_.expired()) return nullptr;
    return base_->alive_ ? raw_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }
  void reset() { *this = Handle(); }

 private:
  std::weak_ptr<Object> ref_;
  const Object* base_ = nullptr;  // raw_ as an Object, for where T is only declared
  T* raw_ = nullptr;
};

}  // namespace engine
