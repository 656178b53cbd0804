// State-machine animation, as state: named float, bool and trigger parameters that the NPC brain sets and a
// controller would read. Registered as "Animator".
#pragma once

#include <map>
#include <string>

#include "platform/engine/component.h"

namespace kit {

class Animator : public engine::Component {
 public:
  std::string controller;  // the state machine's asset name

  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name) { bools_["trigger:" + name] = true; }
  // A trigger reads once, then is consumed (as a controller's transition would).
  bool ConsumeTrigger(const std::string& name);

 private:
  std::map<std::string, float> floats_;
  std::map<std::string, bool> bools_;
};

}  // namespace kit
