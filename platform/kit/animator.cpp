/*
 * Reads animator parameters; a name never set gives 0 or false and is not added.
 */
#include "platform/kit/animator.h"

namespace kit {

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

bool Animator::ConsumeTrigger(const std::string& name) {
  // The prefix keeps a trigger apart from a bool of the same name.
  auto it = bools_.find("trigger:" + name);
  if (it == bools_.end() || !it->second) return false;
  it->second = false;
  return true;
}

}  // namespace kit
