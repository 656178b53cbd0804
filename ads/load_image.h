// Loads an illustration (the main background, the two loading pictures) from the streaming-assets folder into
// its own object's graphic, and fills the facade's two loading panels with the loading pictures. Each
// picture is decoded once per process: a shared cache, never emptied, serves every later loader at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
class Application;
class Texture;
class TypeRegistry;
}  // namespace engine

class LoadImage : public engine::Component {
 public:
  // The name of each value is the illustration's name: the cache key and, with ".png", the file name.
  enum class ImageType : int32_t { MainBG = 0, Loading1 = 1, Loading2 = 2 };
  static std::string_view NameOf(ImageType type);

  ImageType imageType = ImageType::MainBG;

  // The request URL of an illustration: the streaming-assets file, with "file://" in front everywhere but on
  // Android, where the folder path is already a URL into the package.
  static std::string IllustrationUrl(const engine::Application& application, std::string_view imageName);
  // Names of the cached illustrations, in name order.
  static std::string CachedNames();
  // Only for tests, which need a process that has not seen a picture yet; the game never empties it.
  static void ForgetCachedTexturesForTesting() { textureCache().clear(); }

  void Awake() override;
  void Start() override;

 private:
  friend void RegisterAdExtraTypes(engine::TypeRegistry& registry);

  static std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>& textureCache();
  static std::shared_ptr<engine::Texture> Cached(std::string_view imageName);
  // The graphic an illustration goes on: a UI image before a raw UI image; null when there is neither.
  static engine::Component* TargetOn(engine::GameObject& object);
  void ServeLoadingPanel(const engine::Handle<engine::GameObject>& panel, std::string_view imageName);
  engine::Routine LoadTexture(engine::Handle<engine::Component> image, std::string imageName);
  void HandleTexure(engine::Component* obj, const std::string& imageName,
                    std::shared_ptr<engine::Texture> tex);
};
