// Scene and prefab files as data. A file holds {"objects": [...]} (a prefab: one object); an object is
//   {"name", "tag", "active", "position", "rotation" (Euler degrees), "scale", "components": [{"type",
//   ...fields}],
//    "children": [...]} or {"prefab": "prefabs/x.json", "name"?, "position"?, ...} for an instance.
// Building happens in three passes, so references can point anywhere in the file: create objects and
// components, set fields (resolving paths), then Awake/OnEnable of what is active.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class GameObject;
class Transform;
class AssetCache;
class TypeRegistry;

struct ParsedScene {
  std::string name;
  std::string file;  // for messages: "GamePlay.json"
  nlohmann::json root;
};

// Parses scene or prefab text; null with `error` ("GamePlay.json:12: ...") when it is not valid JSON of that
// shape. Whatever the JSON library raises becomes that error: bad text never throws.
std::shared_ptr<ParsedScene> ParseSceneText(const std::string& name, const std::string& file,
                                            const std::string& text, std::string& error);

// Reads every prefab and asset the scene names, into the cache; `progress` gets 0..1. Safe on a worker
// thread, since it only reads the registry and goes through the cache's lock.
void PreloadSceneAssets(const ParsedScene& scene, const TypeRegistry& registry, AssetCache& assets,
                        const std::function<void(float)>& progress);

// Builds the objects of a parsed scene (or the one object of a prefab) under `parent` (null: as roots),
// without waking them. Every problem is reported (file, object path, field) and the rest is built; returns
// the roots made.
std::vector<GameObject*> BuildObjects(Engine& engine, const ParsedScene& scene, Transform* parent,
                                      std::vector<std::string>& problems);

}  // namespace engine
