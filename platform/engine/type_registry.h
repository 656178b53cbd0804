// Which component types exist, how a scene file sets their fields, and which operations buttons, invokes,
// host messages and the scenario driver may call by name. Each type registers once:
//   registry.Register<SoundManager>("SoundManager")
//       .Field("playSound", &SoundManager::playSound)
//       .Operation("PlayButtonSound", &SoundManager::PlayButtonSound);
// Operations take any number of plain, object or component parameters and may return a value, so the
// scenario driver can call each one by name with its arguments as text.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/component.h"
#include "platform/engine/field_traits.h"

namespace engine {

class Component;

struct RecordInfo;

struct FieldInfo {
  std::string name;
  // `owner` is the address of the component or record that holds the field.
  std::function<void(void* owner, const nlohmann::json& value, LoadContext& context)> load;
  std::function<std::string(const void* owner)> print;
  std::function<void(void* owner, std::string_view text)> parse;  // null when the field is not a plain value
  const RecordInfo* record = nullptr;                             // set for nested records
  std::function<void*(void* owner)> address;                      // the nested record's address
};

struct RecordInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view field) const;
};

// What an operation takes or gives back, for usage texts.
enum class ValueKind { Bool, Int, Float, Text, Object, Component, Value };
const char* ValueKindName(ValueKind kind);

struct OperationInfo {
  std::string name;
  std::vector<ValueKind> parameters;
  std::optional<ValueKind> result;  // set when the operation returns a value
  // True when the operation needs arguments (one or more); callers that pass none skip it.
  bool takesArgument = false;
  // One text per parameter: plain values as the scenario driver's `set` reads them, objects and components
  // by their path from a root object ("null" for none). Returns the result printed as `print` prints fields,
  // empty without one. Throws FieldError when the count or a text does not fit.
  std::function<std::string(Component& target, const std::vector<std::string>& arguments)> invoke;

  // At most one argument, null for none (buttons, sliders, invokes, host messages).
  void call(Component& target, const std::string* argument) const;
  // "(float, object)"
  std::string Signature() const;
};

struct TypeInfo : RecordInfo {
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  uint8_t steps = 0xFF;  // which of FixedUpdate, Update and LateUpdate the type overrides (ComponentStep)
  std::vector<OperationInfo> operations;
  std::vector<OperationInfo> messages;  // reachable by the message facility
  const OperationInfo* FindOperation(std::string_view operation) const;
  const OperationInfo* FindMessage(std::string_view method) const;
};

namespace detail {

template <typename Owner, typename V>
FieldInfo MakeField(std::string name, V Owner::*member) {
  FieldInfo info;
  info.name = std::move(name);
  info.load = [member](void* owner, const nlohmann::json& value, LoadContext& context) {
    FieldTraits<V>::Load(static_cast<Owner*>(owner)->*member, value, context);
  };
  info.print = [member](const void* owner) {
    return FieldTraits<V>::Print(static_cast<const Owner*>(owner)->*member);
  };
  if constexpr (FieldTraits<V>::kPlain) {
    info.parse = [member](void* owner, std::string_view text) {
      FieldTraits<V>::Parse(static_cast<Owner*>(owner)->*member, text);
    };
  }
  return info;
}

template <typename Owner, typename R>
FieldInfo MakeRecordField(std::string name, R Owner::*member, const RecordInfo& record) {
  FieldInfo info;
  info.name = std::move(name);
  info.record = &record;
  info.address = [member](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*member); };
  return info;
}

// Object and component arguments are looked up among the target's loaded scenes; "null" is none.
GameObject* ObjectArgument(Component& target, const std::string& path);
std::string ComponentArgumentError(const std::string& path);

// The component type behind a pointer or handle parameter; void for anything else.
template <typename V>
struct ReferredComponent {
  using type = void;
};
template <typename C>
struct ReferredComponent<C*> {
  using type = std::conditional_t<std::is_base_of_v<Component, C>, C, void>;
};
template <typename C>
struct ReferredComponent<Handle<C>> : ReferredComponent<C*> {};
template <typename V>
constexpr bool kIsComponentReference = !std::is_void_v<typename ReferredComponent<V>::type>;

template <typename V>
constexpr ValueKind KindOf() {
  if constexpr (std::is_same_v<V, bool>)
    return ValueKind::Bool;
  else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
    return ValueKind::Int;
  else if constexpr (std::is_floating_point_v<V>)
    return ValueKind::Float;
  else if constexpr (std::is_same_v<V, std::string>)
    return ValueKind::Text;
  else if constexpr (std::is_same_v<V, GameObject*> || std::is_same_v<V, Handle<GameObject>>)
    return ValueKind::Object;
  else if constexpr (kIsComponentReference<V>)
    return ValueKind::Component;
  else
    return ValueKind::Value;
}

template <typename V>
V ParseArgument(Component& target, const std::string& text) {
  if constexpr (std::is_same_v<V, GameObject*> || std::is_same_v<V, Handle<GameObject>>) {
    return V(ObjectArgument(target, text));
  } else if constexpr (kIsComponentReference<V>) {
    using C = typename ReferredComponent<V>::type;
    GameObject* object = ObjectArgument(target, text);
    if (object == nullptr) return V(nullptr);
    for (Component* c : ComponentsOf(*object)) {
      if (auto* typed = dynamic_cast<C*>(c)) return V(typed);
    }
    throw FieldError(ComponentArgumentError(text));
  } else {
    static_assert(FieldTraits<V>::kPlain,
                  "an operation's parameter must be a plain value, an object or a component");
    V value{};
    FieldTraits<V>::Parse(value, text);
    return value;
  }
}

template <typename R>
std::string PrintResult(const R& value) {
  if constexpr (std::is_same_v<R, GameObject*>)
    return ObjectPathText(value);
  else if constexpr (kIsComponentReference<R> && std::is_pointer_v<R>)
    return ComponentPathText(value);
  else
    return FieldTraits<R>::Print(value);  // handles print as paths too
}

void CheckArgumentCount(size_t expected, size_t given);

// Parses every argument, calls the method and prints what it returns.
template <typename T, typename Method, typename R, typename... Args, size_t... I>
std::string Invoke(Method method, Component& target, const std::vector<std::string>& arguments,
                   std::index_sequence<I...>) {
  CheckArgumentCount(sizeof...(Args), arguments.size());
  // A braced list parses the arguments left to right.
  std::tuple<std::remove_cvref_t<Args>...> values{
      ParseArgument<std::remove_cvref_t<Args>>(target, arguments[I])...};
  auto& self = static_cast<T&>(target);
  if constexpr (std::is_void_v<R>) {
    (self.*method)(std::get<I>(values)...);
    return {};
  } else {
    return PrintResult<std::remove_cvref_t<R>>((self.*method)(std::get<I>(values)...));
  }
}

template <typename T, typename Method, typename R, typename... Args>
OperationInfo MakeOperation(std::string name, Method method) {
  OperationInfo info;
  info.name = std::move(name);
  info.parameters = {KindOf<std::remove_cvref_t<Args>>()...};
  if constexpr (!std::is_void_v<R>) info.result = KindOf<std::remove_cvref_t<R>>();
  info.takesArgument = sizeof...(Args) > 0;
  info.invoke = [method](Component& target, const std::vector<std::string>& arguments) {
    return Invoke<T, Method, R, Args...>(method, target, arguments, std::index_sequence_for<Args...>{});
  };
  return info;
}

}  // namespace detail

// Builds the field list of a plain record (a struct held by a component, like the save record).
template <typename R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}
  template <typename V>
  RecordBuilder& Field(std::string name, V R::*member) {
    info_.fields.push_back(detail::MakeField<R, V>(std::move(name), member));
    return *this;
  }

 private:
  RecordInfo& info_;
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <typename V>
  TypeBuilder& Field(std::string name, V T::*member) {
    info_.fields.push_back(detail::MakeField<T, V>(std::move(name), member));
    return *this;
  }
  template <typename R>
  TypeBuilder& Record(std::string name, R T::*member, const RecordInfo& record) {
    info_.fields.push_back(detail::MakeRecordField<T, R>(std::move(name), member, record));
    return *this;
  }
  // A read-only value for the scenario driver's `print`.
  TypeBuilder& Property(std::string name, std::function<std::string(const T&)> getter) {
    FieldInfo info;
    info.name = std::move(name);
    info.print = [getter](const void* owner) { return getter(*static_cast<const T*>(owner)); };
    info.load = [](void*, const nlohmann::json&, LoadContext&) { throw FieldError("is read-only"); };
    info_.fields.push_back(std::move(info));
    return *this;
  }

  // Any number of plain, object or component parameters; a returned value is printed for the driver.
  // Methods of a base class register as well (`&Base::Method`).
  template <typename B, typename R, typename... Args>
  TypeBuilder& Operation(std::string name, R (B::*method)(Args...)) {
    static_assert(std::is_base_of_v<B, T>, "the method must belong to the type or a base of it");
    info_.operations.push_back(
        detail::MakeOperation<T, decltype(method), R, Args...>(std::move(name), method));
    return *this;
  }
  template <typename B, typename R, typename... Args>
  TypeBuilder& Operation(std::string name, R (B::*method)(Args...) const) {
    static_assert(std::is_base_of_v<B, T>, "the method must belong to the type or a base of it");
    info_.operations.push_back(
        detail::MakeOperation<T, decltype(method), R, Args...>(std::move(name), method));
    return *this;
  }
  // Host messages carry one text.
  template <typename B, typename Arg>
  TypeBuilder& Message(std::string name, void (B::*method)(Arg)) {
    static_assert(std::is_base_of_v<B, T>, "the method must belong to the type or a base of it");
    static_assert(std::is_convertible_v<std::string, std::decay_t<Arg>>, "host messages carry text");
    info_.messages.push_back(detail::MakeOperation<T, decltype(method), void, Arg>(std::move(name), method));
    return *this;
  }

  // Takes the fields and operations already registered for a base class.
  TypeBuilder& Inherit(const TypeInfo& base) {
    info_.fields.insert(info_.fields.begin(), base.fields.begin(), base.fields.end());
    info_.operations.insert(info_.operations.begin(), base.operations.begin(), base.operations.end());
    info_.messages.insert(info_.messages.begin(), base.messages.begin(), base.messages.end());
    return *this;
  }

  const TypeInfo& info() const { return info_; }

 private:
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  TypeRegistry();
  ~TypeRegistry();

  // Registering a name again starts its registration afresh (tests register freely).
  template <typename T>
  TypeBuilder<T> Register(const std::string& name) {
    TypeInfo& info = Emplace(name, typeid(T));
    info.steps = StepsOf<T>();
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      info.create = [] { return std::shared_ptr<Component>(std::make_shared<T>()); };
    }
    return TypeBuilder<T>(info);
  }
  template <typename R>
  RecordBuilder<R> RegisterRecord(const std::string& name) {
    return RecordBuilder<R>(EmplaceRecord(name));
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  const RecordInfo* FindRecord(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;

 private:
  TypeInfo& Emplace(const std::string& name, std::type_index type);
  RecordInfo& EmplaceRecord(const std::string& name);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<std::unique_ptr<RecordInfo>> records_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace engine
