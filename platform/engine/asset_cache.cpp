// Loading assets once, by path, from any thread.
#include "platform/engine/asset_cache.h"

#include <fstream>
#include <sstream>

#include "platform/engine/audio_clip.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/sprite.h"
#include "platform/engine/texture.h"

namespace engine {

// Works on the path's text alone, so a result does not mean the file exists. An empty, absolute or
// ".."-bearing path gives an empty result, which callers must test before opening; even
// "ui/../a.png" is refused, though it would stay inside.
std::filesystem::path AssetCache::Resolve(const std::string& path) const {
  std::filesystem::path relative(path);
  if (relative.is_absolute() || path.empty()) return {};
  for (const auto& part : relative) {
    if (part == "..") return {};
  }
  return assetsDir_ / relative;
}

std::shared_ptr<AudioClip> AssetCache::Clip(const std::string& path, std::string& error) {
  // Held through the decoding as well, so a second thread asking for the same clip waits and then
  // finds it in the map. A failed load is not stored, and the next call tries the file again.
  std::lock_guard lock(mutex_);
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  auto file = Resolve(path);
  if (file.empty()) {
    error = path + " is not a path inside assets";
    return nullptr;
  }
  auto clip = AudioClip::LoadWav(file, error);
  if (clip) clips_[path] = clip;
  return clip;
}

std::shared_ptr<Texture> AssetCache::TextureAt(const std::string& path, std::string& error) {
  std::lock_guard lock(mutex_);
  if (auto it = textures_.find(path); it != textures_.end()) return it->second;
  auto file = Resolve(path);
  if (file.empty()) {
    error = path + " is not a path inside assets";
    return nullptr;
  }
  // An empty `drawing_` must be tested first, since calling an empty std::function throws. The
  // answer counts only at a path's first successful load; later calls get the cached texture as it
  // is.
  auto texture = !drawing_ || drawing_() ? Texture::LoadPng(file, error) : Texture::LoadPngSize(file, error);
  if (texture) textures_[path] = texture;
  return texture;
}

std::shared_ptr<Sprite> AssetCache::SpriteAt(const std::string& path, std::string& error) {
  {
    // This lock ends with its block because TextureAt takes the same mutex, which is not
    // recursive: holding it across that call would deadlock.
    std::lock_guard lock(mutex_);
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  }
  std::shared_ptr<Sprite> sprite;
  // "@door" becomes a sprite named "door" with no texture and an empty rect, without touching the
  // disk. An empty path goes on to TextureAt, which refuses it with an error.
  if (!path.empty() && path[0] == '@') {
    sprite = std::make_shared<Sprite>(path.substr(1), nullptr, Rect{}, Vec2(0.5f, 0.5f));
  } else {
    auto texture = TextureAt(path, error);
    if (!texture) return nullptr;
    sprite = std::make_shared<Sprite>(
        texture->name(), texture,
        Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
        Vec2(0.5f, 0.5f));
  }
  std::lock_guard lock(mutex_);
  sprites_[path] = sprite;
  return sprite;
}

std::shared_ptr<ParsedScene> AssetCache::Prefab(const std::string& path, std::string& error) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
  }
  auto file = Resolve(path);
  std::ifstream in(file, std::ios::binary);
  // A path refused by Resolve and a file that will not open end in the same message.
  if (file.empty() || !in) {
    error = "prefab " + path + " not found";
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Reading and parsing run without the lock, so other lookups are not held up by a large prefab.
  // Only a successful parse reaches the map.
  auto parsed = ParseSceneText(path, file.filename().string(), text.str(), error);
  if (!parsed) return nullptr;
  std::lock_guard lock(mutex_);
  prefabs_[path] = parsed;
  return parsed;
}

}  // namespace engine
