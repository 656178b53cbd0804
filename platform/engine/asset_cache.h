// Sounds, textures and sprites by their path under assets/, loaded once. Safe from the scene-loading worker.
// A sprite path "@name" is a named sprite without an image (drawn as its colour), for placeholder art.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class AudioClip;
class Texture;
class Sprite;
struct ParsedScene;

class AssetCache {
 public:
  // `drawing`, asked at each texture's load: false while nothing is drawn, when textures keep their size
  // without pixels. None: always decoded.
  explicit AssetCache(std::filesystem::path assetsDir, std::function<bool()> drawing = {})
      : assetsDir_(std::move(assetsDir)), drawing_(std::move(drawing)) {}

  // Null with `error` set when the file is missing, unreadable or escapes the assets folder.
  std::shared_ptr<AudioClip> Clip(const std::string& path, std::string& error);
  std::shared_ptr<Texture> TextureAt(const std::string& path, std::string& error);
  std::shared_ptr<Sprite> SpriteAt(const std::string& path, std::string& error);
  // A parsed prefab file ({"name", "components", "children"}), shared by every instance.
  std::shared_ptr<ParsedScene> Prefab(const std::string& path, std::string& error);

  // The resolved file for an asset path, or empty when the path leaves the assets folder.
  std::filesystem::path Resolve(const std::string& path) const;

 private:
  std::filesystem::path assetsDir_;
  std::function<bool()> drawing_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
  std::map<std::string, std::shared_ptr<ParsedScene>> prefabs_;
};

}  // namespace engine
