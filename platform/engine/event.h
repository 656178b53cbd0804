// Listener lists for UI events: runtime listeners added by code, and persistent calls set in the scene file
// ({"target": "Path/To/Object", "call": "Type.Operation", "arg": "text"}).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/field_traits.h"
#include "platform/engine/handle.h"

namespace engine {

class GameObject;

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  int AddListener(Listener listener) {
    listeners_.emplace_back(next_, std::move(listener));
    return next_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }
  void Invoke(Args... args) {
    // A copy: a listener may add or remove listeners.
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener(args...);
  }
  // As Invoke, each listener run as `guard(call)`; a guard that keeps what `call` throws lets every listener
  // run, whichever fails.
  template <typename Guard>
  void InvokeGuarded(Guard&& guard, Args... args) {
    auto listeners = listeners_;
    for (auto& entry : listeners) guard([&] { entry.second(args...); });
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

struct PersistentCall {
  Handle<GameObject> target;
  std::string type;
  std::string operation;
  std::optional<std::string> argument;

  // Calls the registered operation on the target's component of that type; a dynamic value (a slider's) is
  // passed when no fixed argument is set. Logs and returns when the target or operation is gone.
  void Call(const std::string* dynamicValue = nullptr) const;
};

template <>
struct FieldTraits<PersistentCall> {
  static constexpr bool kPlain = false;
  static void Load(PersistentCall& v, const nlohmann::json& j, LoadContext& context);
  static std::string Print(const PersistentCall& v) { return v.type + "." + v.operation; }
};

void InvokePersistent(const std::vector<PersistentCall>& calls, const std::string* dynamicValue);

}  // namespace engine
