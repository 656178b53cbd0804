// List screens build their buttons at start from the children of a content object: child i gets a click
// listener that passes i, the child's position at that moment. The listener holds its controller weakly, so
// a click after the controller is gone does nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/engine/button.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/log.h"

namespace menus {

// Calls `each(i, child)` for every child of `content`, in the engine's child order.
inline void ForEachChild(const engine::Handle<engine::GameObject>& content,
                         const std::function<void(int, engine::GameObject&)>& each) {
  if (!content) return;
  int i = 0;
  for (engine::Transform* child : content->transform().children()) each(i++, child->gameObject());
}

template <typename T>
void AddListListeners(const engine::Handle<engine::GameObject>& content, T& controller,
                      void (T::*onSelect)(int)) {
  engine::Handle<T> self = &controller;
  ForEachChild(content, [&](int i, engine::GameObject& child) {
    auto* button = child.GetComponent<engine::Button>();
    if (button == nullptr) {
      engine::Log::Warning(child.path() + " has no Button: list entry " + std::to_string(i) +
                           " cannot be chosen");
      return;
    }
    button->onClick.AddListener([self, onSelect, i] {
      if (T* target = self.get()) (target->*onSelect)(i);
    });
  });
}

}  // namespace menus
