// Look-ups in the component registry.
#include "platform/engine/type_registry.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/engine.h"

namespace engine {

// Stores descriptions of component types and records and finds them by name or C++ type, with
// helpers that turn text arguments into values and word the errors. Emplace and EmplaceRecord hand
// back an emptied entry for the caller to fill; the Find methods return null for what is not
// registered. Entries are held by pointer, so their addresses stay valid as the registry grows and
// when a name is registered again.
const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::Bool:
      return "bool";
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::Text:
      return "text";
    case ValueKind::Object:
      return "object";
    case ValueKind::Component:
      return "component";
    case ValueKind::Value:
      break;
  }
  return "value";
}

// A null `argument` means no arguments at all, whereas a pointer to an empty string passes one
// empty argument.
void OperationInfo::call(Component& target, const std::string* argument) const {
  std::vector<std::string> arguments;
  if (argument != nullptr) arguments.push_back(*argument);
  invoke(target, arguments);
}

// Kinds Int and Float give "(int, float)"; no parameters give "()".
std::string OperationInfo::Signature() const {
  std::string out = "(";
  for (size_t i = 0; i < parameters.size(); ++i)
    out += (i ? ", " : "") + std::string(ValueKindName(parameters[i]));
  return out + ")";
}

namespace detail {

// The text "null" passes a null object on purpose; a path that finds nothing throws, so a mistyped
// path is not mistaken for it.
GameObject* ObjectArgument(Component& target, const std::string& path) {
  if (path == "null") return nullptr;
  GameObject* object = target.engine().FindPath(path, true);
  if (object == nullptr) throw FieldError("no object at " + path);
  return object;
}

std::string ComponentArgumentError(const std::string& path) { return path + " has no such component"; }

// Expecting 2 and given 1 throws "takes 2 arguments, not 1"; expecting 0 throws "takes no
// argument" whatever was given.
void CheckArgumentCount(size_t expected, size_t given) {
  if (expected == given) return;
  auto count = [](size_t n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); };
  throw FieldError(expected == 0 ? "takes no argument"
                                 : "takes " + count(expected) + ", not " + std::to_string(given));
}

}  // namespace detail

// Searches from the front, so the first of two fields with the same name wins, unlike operations
// and messages below.
const FieldInfo* RecordInfo::FindField(std::string_view field) const {
  for (const auto& f : fields) {
    if (f.name == field) return &f;
  }
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
  // Later registrations (a subclass's own) win over inherited ones of the same name.
  for (auto it = operations.rbegin(); it != operations.rend(); ++it) {
    if (it->name == operation) return &*it;
  }
  return nullptr;
}

const OperationInfo* TypeInfo::FindMessage(std::string_view method) const {
  // Newest first, as in FindOperation, so a subclass's own message hides the inherited one.
  for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
    if (it->name == method) return &*it;
  }
  return nullptr;
}

TypeRegistry::TypeRegistry() = default;
TypeRegistry::~TypeRegistry() = default;

// Registering a known name again resets its TypeInfo in place, so pointers already handed out see
// the new contents and its place in `types_` is kept.
TypeInfo& TypeRegistry::Emplace(const std::string& name, std::type_index type) {
  auto found = byName_.find(name);
  if (found != byName_.end()) {
    TypeInfo& info = *found->second;
    // The name may now stand for another C++ type; without this the old type would still lead to
    // this entry.
    byType_.erase(info.type);
    info = TypeInfo{};
    info.name = name;
    info.type = type;
    byType_[type] = &info;
    return info;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  TypeInfo& ref = *info;
  types_.push_back(std::move(info));
  byName_[name] = &ref;
  // If a type is registered under two names, look-up by type gives the later one, while both names
  // still work.
  byType_[type] = &ref;
  return ref;
}

RecordInfo& TypeRegistry::EmplaceRecord(const std::string& name) {
  for (auto& r : records_) {
    if (r->name == name) {
      // Drops the old fields, so filling the record again does not duplicate them.
      r->fields.clear();
      return *r;
    }
  }
  records_.push_back(std::make_unique<RecordInfo>());
  records_.back()->name = name;
  return *records_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const RecordInfo* TypeRegistry::FindRecord(std::string_view name) const {
  for (const auto& r : records_) {
    if (r->name == name) return r.get();
  }
  return nullptr;
}

// In order of first registration; the pointers remain owned by the registry.
std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

}  // namespace engine
