// Illustration loader: the target graphic, the cache, the file request and applying a picture.
#include "ads/load_image.h"

#include <typeinfo>
#include <utility>

#include "ads/ad_empty.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/log.h"
#include "platform/engine/raw_image.h"
#include "platform/engine/sprite.h"
#include "platform/engine/texture.h"
#include "platform/engine/web_request.h"

namespace {

// Puts an illustration on a graphic either at once from the process-wide cache or through a
// coroutine that requests the file and waits for it. Both ways end in HandleTexure, which applies
// the picture and caches it under its name. Awake serves the object's own graphic and Start the
// facade's two panels, so the facade has to be registered before Start runs.
constexpr engine::Color kOpaqueWhite{1, 1, 1, 1};
constexpr engine::Color kOpaqueBlack{0, 0, 0, 1};

// The base component has no colour to set, so both graphic kinds are tried; for anything else this
// does nothing.
void SetColor(engine::Component& graphic, engine::Color color) {
  if (auto* image = dynamic_cast<engine::Image*>(&graphic)) image->color = color;
  if (auto* raw = dynamic_cast<engine::RawImage*>(&graphic)) raw->color = color;
}

}  // namespace

// MainBG leaves the switch for the last return, which also covers a number outside the enum: a
// stored 7 would give "MainBG".
std::string_view LoadImage::NameOf(ImageType type) {
  switch (type) {
    case ImageType::Loading1:
      return "Loading1";
    case ImageType::Loading2:
      return "Loading2";
    case ImageType::MainBG:
      break;
  }
  return "MainBG";
}

// Built on first use, so it does not depend on the order of static initialisers. The transparent
// std::less<> lets find take a string_view without making a string.
std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>& LoadImage::textureCache() {
  // Process-wide and never freed: textures are plain pixels, shared by every engine and scene.
  static auto* cache = new std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>();
  return *cache;
}

// Uses find, not operator[], so a miss adds no null entry that would later pass for a cached name.
std::shared_ptr<engine::Texture> LoadImage::Cached(std::string_view imageName) {
  auto found = textureCache().find(imageName);
  return found == textureCache().end() ? nullptr : found->second;
}

// With two pictures cached this gives "[Loading1, MainBG]", and with none "[]".
std::string LoadImage::CachedNames() {
  std::string names;
  for (const auto& [name, texture] : textureCache()) names += (names.empty() ? "" : ", ") + name;
  return "[" + names + "]";
}

std::string LoadImage::IllustrationUrl(const engine::Application& application, std::string_view imageName) {
  const std::string path = (application.streamingAssetsPath() / (std::string(imageName) + ".png")).string();
  return application.platform() == engine::RuntimePlatform::Android ? path : "file://" + path;
}

engine::Component* LoadImage::TargetOn(engine::GameObject& object) {
  if (auto* image = object.GetComponent<engine::Image>()) return image;
  return object.GetComponent<engine::RawImage>();
}

void LoadImage::Awake() {
  engine::Component* target = TargetOn(gameObject());
  const std::string name(NameOf(imageType));
  std::shared_ptr<engine::Texture> cached = Cached(name);
  if (target == nullptr) {
    engine::Log::Error("加载插图脚本未正确挂载到游戏对象上");
    return;
  }
  if (cached) {
    // A cached picture is applied within Awake, so the graphic never turns black first.
    HandleTexure(target, name, cached);
    return;
  }
  // Nothing shows until the picture arrives.
  SetColor(*target, kOpaqueBlack);
  StartCoroutine(LoadTexture(target, name));
}

// Runs for every loader whatever its imageType, so each one serves both panels.
void LoadImage::Start() {
  AdEmpty* facade = AdEmpty::Instance.get();
  if (facade == nullptr) {
    engine::Log::Error("LoadImage: no ad facade to fill the loading panels of");
    return;
  }
  ServeLoadingPanel(facade->Loading1, NameOf(ImageType::Loading1));
  ServeLoadingPanel(facade->Loading2, NameOf(ImageType::Loading2));
}

void LoadImage::ServeLoadingPanel(const engine::Handle<engine::GameObject>& panel,
                                  std::string_view imageName) {
  // An unset panel and a panel without an Image both end as null and are skipped without a log
  // line.
  engine::Image* image = panel ? panel->GetComponent<engine::Image>() : nullptr;
  if (image == nullptr) return;
  const std::string name(imageName);
  // Not tinted black: a loading panel keeps its look until its picture arrives.
  if (std::shared_ptr<engine::Texture> cached = Cached(name)) {
    HandleTexure(image, name, cached);
  } else {
    StartCoroutine(LoadTexture(image, name));
  }
}

// Both parameters are taken by value: the coroutine keeps its own copies while it is suspended,
// when the caller's locals are already gone.
engine::Routine LoadImage::LoadTexture(engine::Handle<engine::Component> image, std::string imageName) {
  auto request = engine::WebRequest::GetTexture(engine(), IllustrationUrl(engine().application(), imageName));
  co_await request;
  // On failure nothing is cached, so a later loader requests the file again; a graphic that Awake
  // tinted stays black.
  if (!request->texture()) {
    engine::Log::Error(request->error());
    co_return;
  }
  // The handle is resolved only now, after the wait. If it gives null, no graphic is touched but
  // the picture is still cached.
  HandleTexure(image.get(), imageName, request->texture());
}

// The texture must not be null, since its size is read without a test; the callers check it first.
void LoadImage::HandleTexure(engine::Component* obj, const std::string& imageName,
                             std::shared_ptr<engine::Texture> tex) {
  // Only the exact kinds: a graphic of another kind, a subclass included, keeps what it has.
  if (obj != nullptr && typeid(*obj) == typeid(engine::Image)) {
    auto& image = static_cast<engine::Image&>(*obj);
    // The sprite covers the whole texture: one of 1280 by 720 gives the rectangle 0, 0, 1280, 720.
    const engine::Rect whole{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    image.sprite = engine::Sprite::Create(tex, whole, {0.5f, 0.5f});
    image.color = kOpaqueWhite;
  } else if (obj != nullptr && typeid(*obj) == typeid(engine::RawImage)) {
    auto& raw = static_cast<engine::RawImage&>(*obj);
    raw.texture = tex;
    raw.color = kOpaqueWhite;
  }
  // Reached after a cache hit, and also when two loads of one picture overlap; the texture stored
  // first stays in the cache.
  if (Cached(imageName)) {
    engine::Log::Info(imageName + "图片已经存在, 从缓存中取");
  } else {
    textureCache().emplace(imageName, std::move(tex));
  }
}
