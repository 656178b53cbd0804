// UI components' behaviour: persistent calls, buttons, sliders, scrollbars.
#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/event.h"
#include "platform/engine/log.h"
#include "platform/engine/scrollbar.h"
#include "platform/engine/setting_value.h"
#include "platform/engine/slider.h"

namespace engine {

// Cuts the call text at its first dot, so "Door.Open" gives type "Door" and operation "Open"; a
// text with nothing before or after that dot is refused. A missing target loads as JSON null.
void FieldTraits<PersistentCall>::Load(PersistentCall& v, const nlohmann::json& j, LoadContext& context) {
  if (!j.is_object() || !j.contains("call") || !j.at("call").is_string()) {
    throw FieldError("a call needs {\"target\", \"call\": \"Type.Operation\"}");
  }
  std::string call = j.at("call").get<std::string>();
  size_t dot = call.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == call.size())
    throw FieldError("call must read Type.Operation");
  v.type = call.substr(0, dot);
  v.operation = call.substr(dot + 1);
  FieldTraits<Handle<GameObject>>::Load(v.target, j.value("target", nlohmann::json()), context);
  if (auto it = j.find("arg"); it != j.end()) {
    // Arguments are kept as text because operations parse text: a JSON 0.5 is stored as "0.5" and
    // true as "true".
    v.argument = it->is_string() ? it->get<std::string>() : it->dump();
  }
}

void PersistentCall::Call(const std::string* dynamicValue) const {
  GameObject* object = target.get();
  if (object == nullptr) {
    Log::Warning("UI call " + type + "." + operation + ": its target is gone");
    return;
  }
  for (const auto& c : object->components()) {
    // The registered name must match exactly, so a component of a derived type is not found under
    // its base's name.
    if (!c->alive() || c->type() == nullptr || c->type()->name != type) continue;
    const OperationInfo* op = c->type()->FindOperation(operation);
    if (op == nullptr) break;
    // An argument fixed in the scene wins over the control's current value, and an operation
    // without parameters is never handed that value.
    const std::string* arg = argument ? &*argument : (op->takesArgument ? dynamicValue : nullptr);
    object->engine().Guarded(operation.c_str(), c.get(), [&] { op->call(*c, arg); });
    return;
  }
  Log::Warning("UI call " + type + "." + operation + ": " + object->path() + " has no such operation");
}

void InvokePersistent(const std::vector<PersistentCall>& calls, const std::string* dynamicValue) {
  for (const auto& call : calls) call.Call(dynamicValue);
}

bool Button::Click() {
  if (!isActiveAndEnabled() || !interactable) return false;
  InvokePersistent(onClickCalls, nullptr);
  onClick.Invoke();
  return true;
}

void Slider::set_value(float v) {
  float clamped = Clamp(v);
  if (clamped == value_) return;
  // Stored before the callbacks run, so a callback that sets the same value again returns above
  // instead of recursing.
  value_ = clamped;
  std::string text = FloatText(value_);
  InvokePersistent(onValueChangedCalls, &text);
  onValueChanged.Invoke(value_);
}

float Slider::Clamp(float v) const {
  // The bounds are ordered first because a slider may run backwards, with minValue above maxValue.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = SettingValue(v, lo, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Scrollbar::set_value(float v) {
  v = SettingValue(v, 0, 0, 1);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(value_);
}

}  // namespace engine
