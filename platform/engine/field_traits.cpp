// Text forms of field values, and reference resolution.
#include "platform/engine/field_traits.h"

#include <charconv>
#include <cmath>

#include "platform/engine/audio_clip.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sprite.h"
#include "platform/engine/texture.h"

namespace engine {

// Turns field values into text and back, and loads the fields that refer to objects and assets.
// Number parsing trims the text, converts it with std::from_chars and throws FieldError unless the
// whole text was used; the multi-number forms split their text and hand each piece to the
// single-number functions. The reference loaders clear the field first and then let the
// LoadContext find the target, so a value of the wrong JSON kind leaves a null reference behind.
std::string FloatText(float value) {
  // These two spellings read back through ParseFloatText, since from_chars accepts "nan" and
  // "infinity" in either case.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  // With no precision given, to_chars writes no more digits than a round trip needs. That fits in
  // 64 characters for every float, so result.ec is not checked.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

namespace {
// The result is a view into the caller's text, so it lives no longer than that text; blank text
// becomes empty. The casts matter because isspace is undefined for negative char values.
std::string_view Trim(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return t;
}
}  // namespace

float ParseFloatText(std::string_view text) {
  text = Trim(text);
  float value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // Checking ptr as well as ec rejects trailing text: "2.5x" converts to 2.5 but stops at the x.
  // Empty text and values beyond float range fail through ec.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    throw FieldError("'" + std::string(text) + "' is not a number");
  }
  return value;
}

int ParseIntText(std::string_view text) {
  text = Trim(text);
  // from_chars does not accept a leading plus, so it is dropped here and "+7" reads as 7.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // "3.5" stops at the point and "2147483648" is out of range; both throw.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
    throw FieldError("'" + std::string(text) + "' is not a 32-bit integer");
  }
  return value;
}

// The match is case-sensitive, so "True" throws.
bool ParseBoolText(std::string_view text) {
  text = Trim(text);
  if (text == "true" || text == "1") return true;
  if (text == "false" || text == "0") return false;
  throw FieldError("'" + std::string(text) + "' is not true or false");
}

std::string PrintFloats(const float* values, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    out += FloatText(values[i]);
  }
  return out;
}

// Splits on a space or comma. For "1, 2 3" and count 3, the first round takes "1" and leaves " 2
// 3", which the next round trims before taking "2". Numbers are stored as they are read, so a
// later throw leaves the earlier ones in out.
void ParseFloats(float* out, int count, std::string_view text) {
  for (int i = 0; i < count; ++i) {
    text = Trim(text);
    size_t end = text.find_first_of(" ,");
    if (text.empty()) throw FieldError("expected " + std::to_string(count) + " numbers");
    out[i] = ParseFloatText(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  // Catches surplus input: "1 2 3 4" with count 3 still has "4" here.
  if (!Trim(text).empty()) throw FieldError("expected " + std::to_string(count) + " numbers");
}

std::string ObjectPathText(const GameObject* object) { return object ? object->path() : "null"; }

// Gives the path of the owning object only, so two components on one object print the same text.
std::string ComponentPathText(const Component* component) {
  return component ? component->gameObject().path() : "null";
}

// Skips components that are no longer alive. The pointers are non-owning; the object keeps
// ownership.
std::vector<Component*> ComponentsOf(GameObject& object) {
  std::vector<Component*> out;
  for (const auto& c : object.components()) {
    if (c->alive()) out.push_back(c.get());
  }
  return out;
}

void FieldTraits<Handle<GameObject>>::Load(Handle<GameObject>& v, const nlohmann::json& j,
                                           LoadContext& context) {
  v = nullptr;
  // Null and empty text both mean no reference and are not errors, so the context is not asked.
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) return;
  if (!j.is_string()) throw FieldError("expected an object path");
  v = context.ResolveObject(j.get<std::string>());
}

void FieldTraits<std::shared_ptr<AudioClip>>::Load(std::shared_ptr<AudioClip>& v, const nlohmann::json& j,
                                                   LoadContext& context) {
  // Only JSON null means no clip here; any text, even an empty one, goes to the context.
  v = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) throw FieldError("expected a sound path");
  v = context.LoadClip(j.get<std::string>());
}
std::string FieldTraits<std::shared_ptr<AudioClip>>::Print(const std::shared_ptr<AudioClip>& v) {
  return v ? v->name() : "null";
}

void FieldTraits<std::shared_ptr<Texture>>::Load(std::shared_ptr<Texture>& v, const nlohmann::json& j,
                                                 LoadContext& context) {
  v = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) throw FieldError("expected a texture path");
  v = context.LoadTexture(j.get<std::string>());
}
std::string FieldTraits<std::shared_ptr<Texture>>::Print(const std::shared_ptr<Texture>& v) {
  return v ? v->name() : "null";
}

void FieldTraits<std::shared_ptr<Sprite>>::Load(std::shared_ptr<Sprite>& v, const nlohmann::json& j,
                                                LoadContext& context) {
  v = nullptr;
  if (j.is_null()) return;
  if (!j.is_string()) throw FieldError("expected a sprite path");
  v = context.LoadSprite(j.get<std::string>());
}
std::string FieldTraits<std::shared_ptr<Sprite>>::Print(const std::shared_ptr<Sprite>& v) {
  return v ? v->name() : "null";
}

}  // namespace engine
