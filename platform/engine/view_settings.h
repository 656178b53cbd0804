// Two look settings players expect beyond the save record, each under its own preference key so the stored
// "save" text keeps its exact form: "invertY" (int, 1 turns the mouse's vertical look upside down) and
// "fieldOfView" (float, degrees of the main camera's vertical view; absent or 0: each camera's own). The
// options and settings panels write them with Save, which also applies them at once.
#pragma once

namespace engine {

class Engine;
class Preferences;

struct ViewSettings {
  bool invertY = false;
  float fieldOfView = 0;

  static constexpr const char* kInvertYKey = "invertY";
  static constexpr const char* kFieldOfViewKey = "fieldOfView";
  static constexpr float kMinFieldOfView = 40, kMaxFieldOfView = 110;

  // What the store holds; a field of view outside 40 to 110 degrees reads as the cameras' own.
  static ViewSettings Load(const Preferences& prefs);
  void Save(Engine& engine) const;
  void Apply(Engine& engine) const;
};

}  // namespace engine
