// How a field's value is read from a scene file, printed for the scenario driver and parsed from its text.
// Plain values (bool, integers, floats, text, vectors, colours, enums) parse from text; references to
// objects, components and assets resolve through the load context once every object of the scene exists.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace engine {

// Maps each supported field type, at compile time, to a FieldTraits specialization that loads it
// from JSON and prints it. Types with kPlain true also have Parse, which needs no LoadContext;
// lists and references have kPlain false and no Parse. Wrong input throws FieldError from Load or
// Parse. Lists load element by element through the element type's own traits, and a component
// reference first loads as an object reference and then searches that object's components.
// GameObject and Component are only declared here, so the templates reach into them through
// functions defined in the .cpp file.
class GameObject;
class Component;
class AudioClip;
class Sprite;
class Texture;

// A value that does not fit its field; the loader reports it with file, object path and field.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Resolves references while a scene or prefab is being built; implemented by the scene loader.
class LoadContext {
 public:
  // Virtual so that an implementation can be destroyed through a LoadContext pointer.
  virtual ~LoadContext() = default;
  // Null, with a reported problem, when nothing is at the path.
  virtual GameObject* ResolveObject(std::string_view path) = 0;
  // The three asset loaders return shared ownership, which the field then holds. The traits store
  // the result as it comes, including null.
  virtual std::shared_ptr<AudioClip> LoadClip(std::string_view path) = 0;
  virtual std::shared_ptr<Texture> LoadTexture(std::string_view path) = 0;
  virtual std::shared_ptr<Sprite> LoadSprite(std::string_view path) = 0;
  virtual void Problem(const std::string& message) = 0;
};

// Shortest text that reads back as the same float ("2.7", "2", "1e-05").
std::string FloatText(float value);
// Allows whitespace around the number; anything else left over throws FieldError.
float ParseFloatText(std::string_view text);
int ParseIntText(std::string_view text);
bool ParseBoolText(std::string_view text);
std::string ObjectPathText(const GameObject* object);
// Lets the component Handle template below walk an object's live components without the full
// GameObject definition.
std::vector<Component*> ComponentsOf(GameObject& object);

// Declared but not defined, so using a field type without a specialization fails to compile. The
// second parameter is there for enable_if, which the enum and component Handle versions use to
// match whole families of types.
template <typename V, typename = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static constexpr bool kPlain = true;
  static void Load(bool& v, const nlohmann::json& j, LoadContext&) {
    // Only a JSON boolean passes. The numbers 0 and 1 are refused here, though Parse accepts them
    // as text.
    if (!j.is_boolean()) throw FieldError("expected true or false");
    v = j.get<bool>();
  }
  static std::string Print(const bool& v) { return v ? "true" : "false"; }
  static void Parse(bool& v, std::string_view t) { v = ParseBoolText(t); }
};

template <>
struct FieldTraits<int> {
  static constexpr bool kPlain = true;
  static void Load(int& v, const nlohmann::json& j, LoadContext&) {
    // A JSON number written as 2.0 is a floating-point value and is refused, even though it is
    // whole.
    if (!j.is_number_integer()) throw FieldError("expected an integer");
    // Read into a wider type first, so that 2147483648 is reported as out of range instead of
    // being changed by the narrowing cast.
    auto wide = j.get<long long>();
    if (wide < INT32_MIN || wide > INT32_MAX) throw FieldError("integer out of range");
    v = static_cast<int>(wide);
  }
  static std::string Print(const int& v) { return std::to_string(v); }
  static void Parse(int& v, std::string_view t) { v = ParseIntText(t); }
};

template <>
struct FieldTraits<float> {
  static constexpr bool kPlain = true;
  static void Load(float& v, const nlohmann::json& j, LoadContext&) {
    // Integers pass too, so a file may hold 2 for 2.0.
    if (!j.is_number()) throw FieldError("expected a number");
    v = j.get<float>();
  }
  static std::string Print(const float& v) { return FloatText(v); }
  static void Parse(float& v, std::string_view t) { v = ParseFloatText(t); }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kPlain = true;
  static void Load(std::string& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text");
    v = j.get<std::string>();
  }
  static std::string Print(const std::string& v) { return v; }
  // Takes the text as it is, without trimming, because spaces may be part of the value.
  static void Parse(std::string& v, std::string_view t) { v = std::string(t); }
};

// Covers every enum type, scoped or not. Values travel as their underlying numbers, not as
// enumerator names, so renumbering an enum changes what existing files and printed text mean.
template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool kPlain = true;
  static void Load(E& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number_integer()) throw FieldError("expected an enumeration number");
    v = static_cast<E>(j.get<int>());
  }
  static std::string Print(const E& v) { return std::to_string(static_cast<int>(v)); }
  static void Parse(E& v, std::string_view t) { v = static_cast<E>(ParseIntText(t)); }
};

// Needs exactly N numbers and writes them to N consecutive floats from out, which is why callers
// pass the address of the first member of a vector or colour. The size is checked before anything
// is written, but a non-number at index 1 is found after out[0] has been set.
template <int N>
void LoadFloats(float* out, const nlohmann::json& j) {
  if (!j.is_array() || j.size() != N) throw FieldError("expected " + std::to_string(N) + " numbers");
  for (int i = 0; i < N; ++i) {
    if (!j[i].is_number()) throw FieldError("expected " + std::to_string(N) + " numbers");
    out[i] = j[i].get<float>();
  }
}
std::string PrintFloats(const float* values, int count);
void ParseFloats(float* out, int count, std::string_view text);

template <>
struct FieldTraits<Vec2> {
  static constexpr bool kPlain = true;
  // Passing &v.x relies on x and y lying next to each other in declaration order; Vec3 and Color
  // rely on the same for their members.
  static void Load(Vec2& v, const nlohmann::json& j, LoadContext&) { LoadFloats<2>(&v.x, j); }
  static std::string Print(const Vec2& v) { return PrintFloats(&v.x, 2); }
  static void Parse(Vec2& v, std::string_view t) { ParseFloats(&v.x, 2, t); }
};
template <>
struct FieldTraits<Vec3> {
  static constexpr bool kPlain = true;
  static void Load(Vec3& v, const nlohmann::json& j, LoadContext&) { LoadFloats<3>(&v.x, j); }
  static std::string Print(const Vec3& v) { return PrintFloats(&v.x, 3); }
  static void Parse(Vec3& v, std::string_view t) { ParseFloats(&v.x, 3, t); }
};
template <>
struct FieldTraits<Color> {
  static constexpr bool kPlain = true;
  static void Load(Color& v, const nlohmann::json& j, LoadContext&) {
    // Alpha may be left out in a file: [1, 0.5, 0] loads as 1, 0.5, 0 with alpha 1. Any other
    // shape goes to the four-number form, which reports the error.
    if (j.is_array() && j.size() == 3) {
      LoadFloats<3>(&v.r, j);
      v.a = 1;
    } else {
      LoadFloats<4>(&v.r, j);
    }
  }
  static std::string Print(const Color& v) { return PrintFloats(&v.r, 4); }
  // Text needs all four numbers; the three-number short form exists only in JSON.
  static void Parse(Color& v, std::string_view t) { ParseFloats(&v.r, 4, t); }
};

template <typename V>
struct FieldTraits<std::vector<V>> {
  static constexpr bool kPlain = false;
  static void Load(std::vector<V>& v, const nlohmann::json& j, LoadContext& context) {
    if (!j.is_array()) throw FieldError("expected a list");
    v.clear();
    // Sized before loading because each element is loaded in place. The old contents are gone by
    // now, so if element i throws, the elements before it are loaded and the rest keep their
    // default values.
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<V>::Load(v[i], j[i], context);
  }
  static std::string Print(const std::vector<V>& v) {
    std::string out = "[";
    // Elements are joined with a comma and a space, so a list of 1 and 2 prints as "[1, 2]".
    for (size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + FieldTraits<V>::Print(v[i]);
    return out + "]";
  }
};

// References: a '/'-separated path from a root object; null or "" for none.
template <>
struct FieldTraits<Handle<GameObject>> {
  static constexpr bool kPlain = false;
  static void Load(Handle<GameObject>& v, const nlohmann::json& j, LoadContext& context);
  static std::string Print(const Handle<GameObject>& v) { return ObjectPathText(v.get()); }
};

// Chosen for a Handle to Component or a class derived from it. T must be a complete type where
// this is used, since is_base_of and dynamic_cast both need its definition.
template <typename T>
struct FieldTraits<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr bool kPlain = false;
  static void Load(Handle<T>& v, const nlohmann::json& j, LoadContext& context) {
    Handle<GameObject> object;
    // Does the null, empty and wrong-kind checks and resolves the path, so a component reference
    // in a file is written as the path of its object.
    FieldTraits<Handle<GameObject>>::Load(object, j, context);
    v = nullptr;
    // Either no reference was given or the path resolved to nothing; the field stays null without
    // a further error.
    if (!object) return;
    // The first match in component order wins. The dynamic_cast also accepts subclasses, so a
    // Handle to a base class can bind to a derived component.
    for (Component* c : ComponentsOf(*object)) {
      if (auto* typed = dynamic_cast<T*>(c)) {
        v = typed;
        return;
      }
    }
    // Reading j as a string is valid here, because an object was found and only a string can lead
    // to one.
    throw FieldError(j.get<std::string>() + " has no such component");
  }
  // Only declared here; the body follows ComponentPathText, which it calls.
  static std::string Print(const Handle<T>& v);
};

template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
  static constexpr bool kPlain = false;
  static void Load(std::shared_ptr<AudioClip>& v, const nlohmann::json& j, LoadContext& context);
  static std::string Print(const std::shared_ptr<AudioClip>& v);
};
template <>
struct FieldTraits<std::shared_ptr<Texture>> {
  static constexpr bool kPlain = false;
  static void Load(std::shared_ptr<Texture>& v, const nlohmann::json& j, LoadContext& context);
  static std::string Print(const std::shared_ptr<Texture>& v);
};
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static constexpr bool kPlain = false;
  static void Load(std::shared_ptr<Sprite>& v, const nlohmann::json& j, LoadContext& context);
  static std::string Print(const std::shared_ptr<Sprite>& v);
};

std::string ComponentPathText(const Component* component);

template <typename T>
std::string FieldTraits<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>>::Print(
    const Handle<T>& v) {
  return ComponentPathText(v.get());
}

}  // namespace engine
