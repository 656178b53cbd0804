// Building objects from scene and prefab data, reporting every problem with file, object path and field.
#include "platform/engine/scene_loader.h"

#include <algorithm>
#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace engine {
namespace {

int LineOf(const std::string& text, size_t byte) {
  return 1 + static_cast<int>(std::count(
                 text.begin(), text.begin() + static_cast<long>(std::min(byte, text.size())), '\n'));
}

// Field values set aside until the objects exist, since a reference may name an object that is
// built later. The entry points into parsed JSON and owns nothing, so both the JSON and the
// component must live until ApplyFields has run.
struct PendingFields {
  Component* component;
  const nlohmann::json* fields;
  GameObject* prefabRoot;        // references inside a prefab resolve below its instance first
  bool isOverride = false;       // an instance's override entry: its "object" names the target, not a field
  std::string prefabRootName{};  // what the paths call the root: its name in the prefab file, before renaming
};

// Works in two passes: Create makes objects and components and queues their field values, then
// ApplyFields assigns them. A problem is added to the list and costs only the entry or value
// concerned; the rest is still built.
class Builder : public LoadContext {
 public:
  Builder(Engine& engine, const ParsedScene& scene, std::vector<std::string>& problems)
      : engine_(engine), scene_(scene), problems_(problems) {}

  // `active`, when set, replaces the node's own "active" (an instance's choice over its prefab's).
  GameObject* Create(const nlohmann::json& node, Transform* parent, GameObject* prefabRoot, int depth,
                     std::optional<bool> active = std::nullopt) {
    // Children and prefab instances each add one level, so a prefab that contains itself ends here
    // instead of recursing for ever. Depth 64 is still built, 65 is refused.
    if (depth > 64) {
      Report("objects nested too deeply (a prefab that contains itself?)");
      return nullptr;
    }
    if (!node.is_object()) {
      Report("an object entry is not a JSON object");
      return nullptr;
    }
    if (node.contains("prefab")) return CreateInstance(node, parent, depth);
    auto named = node.find("name");
    bool nameIsText = named == node.end() || named->is_string();
    // The object is made even when its name is unusable, so that the report below has a path to
    // give and the components and children are not lost.
    GameObject& object = engine_.CreateGameObject(
        named != node.end() && nameIsText ? named->get<std::string>() : "GameObject", parent);
    objectPath_ = object.path();
    if (!nameIsText) Report("the object name must be a text");
    try {
      ApplyTransform(object, node);
      if (node.contains("tag")) object.set_tag(node.at("tag").get<std::string>());
      // Settled before the components are added, so they join an object that already has its final
      // active state. The caller's choice wins: `active` true keeps the object on even where the
      // node says false.
      if (active ? !*active : node.contains("active") && !node.at("active").get<bool>())
        object.SetActive(false);
    } catch (const nlohmann::json::exception& e) {
      Report(std::string("bad object header: ") + e.what());
    }
    if (auto it = node.find("components"); it != node.end() && it->is_array()) {
      for (const auto& entry : *it) AddComponent(object, entry, prefabRoot);
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
      for (const auto& child : *it) Create(child, &object.transform(), prefabRoot, depth + 1);
    }
    return &object;
  }

  // Runs once the whole tree stands. Queue order matters: an instance's overrides are queued after
  // the prefab's own values for the same component, so the later write wins.
  void ApplyFields() {
    for (const auto& pending : pending_) {
      component_ = pending.component;
      prefabRoot_ = pending.prefabRoot;
      prefabRootName_ = pending.prefabRootName;
      objectPath_ = component_->gameObject().path();
      const TypeInfo* type = component_->type();
      for (const auto& [key, value] : pending.fields->items()) {
        // These keys steer the building and are not looked up as fields. A plain component entry
        // may still have a field called "object"; only in an override is that key skipped.
        if (key == "type" || key == "enabled" || (pending.isOverride && key == "object")) continue;
        ApplyField(*type, component_, key, value, type->name);
      }
    }
    pending_.clear();
  }

  // LoadContext
  GameObject* ResolveObject(std::string_view path) override {
    if (prefabRoot_ != nullptr) {
      // "Root", "Root/Child" or "Child": this instance's own objects, even when another instance shares
      // the name.
      if (path == prefabRootName_) return prefabRoot_;
      // With a root called "Door", "Door/Hinge" is cut to "Hinge" because Find searches below the
      // root; a path without the prefix is searched as it stands.
      std::string_view below = path;
      if (below.starts_with(prefabRootName_ + "/")) below.remove_prefix(prefabRootName_.size() + 1);
      if (Transform* t = prefabRoot_->transform().Find(below)) return &t->gameObject();
    }
    // Reached for objects outside any prefab, and for prefab references that name nothing within
    // the instance, so a prefab can still refer to something elsewhere in the scene.
    if (GameObject* found = engine_.FindPath(path, true)) return found;
    problems_.push_back(scene_.file + ": " + std::string(path) + " not found for " + fieldName_);
    return nullptr;
  }
  std::shared_ptr<AudioClip> LoadClip(std::string_view path) override {
    std::string error;
    auto clip = engine_.assets().Clip(std::string(path), error);
    if (!clip) Report(fieldName_ + ": " + error);
    return clip;
  }
  std::shared_ptr<Texture> LoadTexture(std::string_view path) override {
    std::string error;
    auto texture = engine_.assets().TextureAt(std::string(path), error);
    if (!texture) Report(fieldName_ + ": " + error);
    return texture;
  }
  std::shared_ptr<Sprite> LoadSprite(std::string_view path) override {
    std::string error;
    auto sprite = engine_.assets().SpriteAt(std::string(path), error);
    if (!sprite) Report(fieldName_ + ": " + error);
    return sprite;
  }
  void Problem(const std::string& message) override { Report(message); }

  // A prefab file's single object, with references resolved below it first.
  GameObject* CreateRoot(const nlohmann::json& node, Transform* parent, int depth,
                         std::optional<bool> active = std::nullopt) {
    // The root is unknown while Create runs, so its entries are queued with a null root and
    // stamped afterwards. The old queue length marks where this tree's entries begin, leaving
    // earlier ones alone.
    size_t before = pending_.size();
    GameObject* root = Create(node, parent, nullptr, depth, active);
    if (root == nullptr) return nullptr;
    for (size_t i = before; i < pending_.size(); ++i) {
      pending_[i].prefabRoot = root;
      // Taken before CreateInstance applies the instance's "name": a prefab root "Guard" placed as
      // "Guard2" still resolves "Guard/Gun" from its own file.
      pending_[i].prefabRootName = root->name();
    }
    return root;
  }

 private:
  // Builds the prefab with a second Builder, then lays this instance's name, transform, tag and
  // overrides over the result. A prefab that fails to load is reported and yields null, so the
  // caller goes on without it.
  GameObject* CreateInstance(const nlohmann::json& node, Transform* parent, int depth) {
    std::string path = node.at("prefab").is_string() ? node.at("prefab").get<std::string>() : "";
    std::string error;
    auto prefab = engine_.assets().Prefab(path, error);
    if (!prefab) {
      Report(error);
      return nullptr;
    }
    // Decided before anything exists: activating afterwards would wake the prefab's components before their
    // fields are set.
    std::optional<bool> active;
    auto activeEntry = node.find("active");
    // Any other kind of value leaves `active` unset, so the prefab's own setting applies; it is
    // reported further down, once objectPath_ names this instance.
    if (activeEntry != node.end() && activeEntry->is_boolean()) active = activeEntry->get<bool>();
    GameObject* root = nullptr;
    {
      // The prefab's own file names its problems.
      Builder inner(engine_, *prefab, problems_);
      root = inner.CreateRoot(prefab->root, parent, depth + 1, active);
      if (root == nullptr) return nullptr;
      // Handed over rather than applied here, so that references can reach objects not yet built
      // and the overrides queued below come last.
      for (auto& p : inner.pending_) pending_.push_back(p);
      inner.pending_.clear();
      prefabFiles_.push_back(prefab);
    }
    objectPath_ = root->path();
    try {
      if (node.contains("name")) root->set_name(node.at("name").get<std::string>());
      // Keys the instance leaves out keep the prefab's values: with only "position" given, the
      // prefab's rotation and scale stay.
      ApplyTransform(*root, node);
      if (node.contains("tag")) root->set_tag(node.at("tag").get<std::string>());
    } catch (const nlohmann::json::exception& e) {
      Report(std::string("bad prefab instance: ") + e.what());
    }
    if (activeEntry != node.end() && !active) Report("bad prefab instance: \"active\" must be true or false");
    // Per-instance field values: [{"object": "child/path" or "", "type": "T", field: value...}].
    if (auto it = node.find("overrides"); it != node.end() && it->is_array()) {
      for (const auto& entry : *it) Override(*root, entry);
    }
    return root;
  }

  // Only finds the target component and queues the entry; the values are written by ApplyFields,
  // after the prefab's own.
  void Override(GameObject& root, const nlohmann::json& entry) {
    if (!entry.is_object()) {
      Report("bad override: not a JSON object");
      return;
    }
    std::string target, typeName;
    try {
      // A missing key reads as empty, which for "object" means the root itself. A key that holds
      // something other than a text throws, and the whole override is dropped.
      target = entry.value("object", std::string());
      typeName = entry.value("type", std::string());
    } catch (const nlohmann::json::exception& e) {
      Report(std::string("bad override: ") + e.what());
      return;
    }
    Transform* t = target.empty() ? &root.transform() : root.transform().Find(target);
    if (t == nullptr) {
      Report("override: no object " + target + " in the prefab");
      return;
    }
    // The first component of that type takes the override; a second one of the same type on the
    // same object cannot be reached this way.
    for (const auto& c : t->gameObject().components()) {
      if (c->type() != nullptr && c->type()->name == typeName) {
        pending_.push_back({c.get(), &entry, &root, true, root.name()});
        return;
      }
    }
    Report("override: " + t->gameObject().path() + " has no " + typeName);
  }

  void AddComponent(GameObject& object, const nlohmann::json& entry, GameObject* prefabRoot) {
    if (!entry.is_object() || !entry.contains("type") || !entry.at("type").is_string()) {
      Report("a component entry needs a \"type\"");
      return;
    }
    std::string typeName = entry.at("type").get<std::string>();
    const TypeInfo* type = engine_.registry().Find(typeName);
    if (type == nullptr || !type->create) {
      Report("unknown component type " + typeName);
      return;
    }
    auto component = type->create();
    // Kept before the move, since Adopt takes over the pointer and the queue still needs to reach
    // the component.
    Component* raw = component.get();
    engine_.Adopt(object, std::move(component), type);
    // Only a literal false switches it off, and that happens before any field is assigned; a
    // missing or non-boolean value leaves the component as created.
    if (auto it = entry.find("enabled"); it != entry.end() && it->is_boolean() && !it->get<bool>()) {
      raw->set_enabled(false);
    }
    pending_.push_back({raw, &entry, prefabRoot});
  }

  // Assigns one value, descending into nested records. For type "T", {"pose": {"x": 1}} ends at
  // the field "x" of the record "pose", and problems name it "T.pose.x".
  void ApplyField(const RecordInfo& record, void* owner, const std::string& key, const nlohmann::json& value,
                  const std::string& ownerName) {
    const FieldInfo* field = record.FindField(key);
    // Held in a member because the resolve and load callbacks, which field->load can reach through
    // the context, put it in their messages.
    fieldName_ = ownerName + "." + key;
    if (field == nullptr) {
      Report(ownerName + " has no field " + key);
      return;
    }
    if (field->record != nullptr) {
      if (!value.is_object()) {
        Report(fieldName_ + ": expected an object of fields");
        return;
      }
      void* nested = field->address(owner);
      // A copy is needed: each nested call overwrites fieldName_, and passing that member by
      // reference would make the second key's name grow out of the first's.
      std::string nestedName = fieldName_;
      for (const auto& [k, v] : value.items()) ApplyField(*field->record, nested, k, v, nestedName);
      return;
    }
    // A value of the wrong kind is reported here, so the component's other fields are still
    // assigned.
    try {
      field->load(owner, value, *this);
    } catch (const FieldError& e) {
      Report(fieldName_ + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
      Report(fieldName_ + ": " + e.what());
    }
  }

  // Absent keys keep the object's current values. Rotation is written in the file as three angles
  // in degrees and stored as a quaternion. A malformed vector ends the block: the parts before it
  // are set, the later ones stay as they were.
  void ApplyTransform(GameObject& object, const nlohmann::json& node) {
    auto vec = [&](const char* key, Vec3 fallback) {
      auto it = node.find(key);
      if (it == node.end()) return fallback;
      Vec3 v;
      LoadFloats<3>(&v.x, *it);
      return v;
    };
    try {
      object.transform().localPosition = vec("position", object.transform().localPosition);
      if (node.contains("rotation"))
        object.transform().localRotation = EulerDegrees(vec("rotation", Vec3(0)));
      object.transform().localScale = vec("scale", object.transform().localScale);
    } catch (const FieldError& e) {
      Report(std::string("transform: ") + e.what());
    }
  }

  void Report(const std::string& message) {
    problems_.push_back(scene_.file + ": " + objectPath_ + ": " + message);
  }

  Engine& engine_;
  const ParsedScene& scene_;
  std::vector<std::string>& problems_;
  std::vector<PendingFields> pending_;
  std::vector<std::shared_ptr<ParsedScene>> prefabFiles_;  // keeps field JSON alive until applied
  Component* component_ = nullptr;
  GameObject* prefabRoot_ = nullptr;
  std::string prefabRootName_;
  std::string objectPath_;
  std::string fieldName_;
};

// With a stack of its own: a hostile file nests deeper than a thread's stack would allow.
void CollectAssetPaths(const nlohmann::json& root, std::vector<std::string>& prefabs,
                       std::vector<std::string>& assets) {
  // Judges by the ending alone, whatever field the text sits in. The strict size test keeps a bare
  // ".png" from counting as a path.
  auto isAsset = [](const std::string& s) {
    auto ends = [&](std::string_view suffix) { return s.size() > suffix.size() && s.ends_with(suffix); };
    return ends(".wav") || ends(".png");
  };
  std::vector<const nlohmann::json*> open{&root};
  while (!open.empty()) {
    const nlohmann::json& node = *open.back();
    open.pop_back();
    if (node.is_object()) {
      for (auto it = node.begin(); it != node.end(); ++it) {
        if (it.key() == "prefab" && it->is_string()) prefabs.push_back(it->get<std::string>());
        open.push_back(&*it);
      }
    } else if (node.is_array()) {
      for (const auto& v : node) open.push_back(&v);
    } else if (node.is_string() && isAsset(node.get_ref<const std::string&>())) {
      assets.push_back(node.get<std::string>());
    }
  }
}

}  // namespace

// Returns null with `error` set on failure. The shape checks let BuildObjects walk "objects" as a
// list without testing it again; a file without that key is accepted and built as a single object.
std::shared_ptr<ParsedScene> ParseSceneText(const std::string& name, const std::string& file,
                                            const std::string& text, std::string& error) {
  auto scene = std::make_shared<ParsedScene>();
  scene->name = name;
  scene->file = file;
  try {
    scene->root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    error = file + ":" + std::to_string(LineOf(text, e.byte)) + ": not valid JSON (" + e.what() + ")";
    return nullptr;
  } catch (const nlohmann::json::exception& e) {
    // The rest (a number beyond a double's range, 1e999) carry no position.
    error = file + ": not valid JSON (" + e.what() + ")";
    return nullptr;
  }
  if (!scene->root.is_object()) {
    error = file + ":1: a scene or prefab file holds one JSON object";
    return nullptr;
  }
  if (scene->root.contains("objects") && !scene->root.at("objects").is_array()) {
    error = file + ":1: \"objects\" must be a list";
    return nullptr;
  }
  return scene;
}

// Asks the cache for the files a scene names, ahead of building. Load errors are dropped here
// because the Builder asks again when it assigns the field and reports them with object and field.
void PreloadSceneAssets(const ParsedScene& scene, const TypeRegistry&, AssetCache& assets,
                        const std::function<void(float)>& progress) {
  std::vector<std::string> prefabs, paths;
  CollectAssetPaths(scene.root, prefabs, paths);
  // Prefabs may name further assets; one level of look-ahead covers how our scenes use them.
  std::vector<std::shared_ptr<ParsedScene>> loaded;
  for (const auto& p : prefabs) {
    std::string error;
    if (auto prefab = assets.Prefab(p, error)) {
      std::vector<std::string> nested;
      CollectAssetPaths(prefab->root, nested, paths);
    }
  }
  // Duplicates go first, so each file is requested once and progress counts distinct files: with
  // four, it reports 0.25, 0.5, 0.75 and 1.
  std::sort(paths.begin(), paths.end());
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string error;
    if (paths[i].ends_with(".wav")) {
      assets.Clip(paths[i], error);
    } else {
      assets.SpriteAt(paths[i], error);
    }
    progress(static_cast<float>(i + 1) / static_cast<float>(paths.size()));
  }
  // Also covers a scene that names no assets, where the loop never reports.
  progress(1.0f);
}

// Handles both file shapes: a list of objects, or one object that is its own root. The result
// holds only the top-level objects that could be made, so it may be shorter than the list; what
// went wrong is added to `problems`.
std::vector<GameObject*> BuildObjects(Engine& engine, const ParsedScene& scene, Transform* parent,
                                      std::vector<std::string>& problems) {
  Builder builder(engine, scene, problems);
  std::vector<GameObject*> roots;
  if (auto it = scene.root.find("objects"); it != scene.root.end()) {
    for (const auto& node : *it) {
      if (GameObject* object = builder.Create(node, parent, nullptr, 0)) roots.push_back(object);
    }
  } else if (GameObject* object = builder.CreateRoot(scene.root, parent, 0)) {
    roots.push_back(object);
  }
  // Must follow the loop: the first object in the list may refer to the last.
  builder.ApplyFields();
  return roots;
}

}  // namespace engine
