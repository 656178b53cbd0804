// Which component types exist, how a scene file sets their fields, and which operations buttons, invokes,
// host messages and the scenario driver may call by name. Each type registers once:
//   registry.Register<SoundManager>("SoundManager")
//       .Field("playSound", &SoundManager::playSound)
//       .Operation("PlayButtonSound", &SoundManager::PlayButtonSound);
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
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

struct OperationInfo {
  std::string name;
  bool takesArgument = false;
  // `argument` is null for a call without one; throws FieldError when the text does not fit the parameter.
  std::function<void(Component& target, const std::string* argument)> call;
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

template <typename Arg>
Arg ParseArgument(const std::string& text) {
  Arg value{};
  FieldTraits<std::decay_t<Arg>>::Parse(value, text);
  return value;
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

  TypeBuilder& Operation(std::string name, void (T::*method)()) {
    info_.operations.push_back({std::move(name), false, [method](Component& target, const std::string*) {
                                  (static_cast<T&>(target).*method)();
                                }});
    return *this;
  }
  template <typename Arg>
  TypeBuilder& Operation(std::string name, void (T::*method)(Arg)) {
    info_.operations.push_back(OneArgument<Arg>(std::move(name), method));
    return *this;
  }
  // Host messages carry one text.
  template <typename Arg>
  TypeBuilder& Message(std::string name, void (T::*method)(Arg)) {
    static_assert(std::is_convertible_v<std::string, std::decay_t<Arg>>, "host messages carry text");
    info_.messages.push_back(OneArgument<Arg>(std::move(name), method));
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
  template <typename Arg>
  static OperationInfo OneArgument(std::string name, void (T::*method)(Arg)) {
    return {std::move(name), true, [method](Component& target, const std::string* argument) {
              if (argument == nullptr) throw FieldError("needs an argument");
              (static_cast<T&>(target).*method)(detail::ParseArgument<std::decay_t<Arg>>(*argument));
            }};
  }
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
