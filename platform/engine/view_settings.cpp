/*
 * Moves the look settings between the preferences, this struct and the engine's input and
 * renderer. Saving also applies them, while loading leaves the engine untouched until Apply is
 * called.
 */
#include "platform/engine/view_settings.h"

#include "platform/engine/engine.h"
#include "platform/engine/preferences.h"

namespace engine {
namespace {

// NaN fails both comparisons and so becomes 0 as well.
float Checked(float degrees) {
  return degrees >= ViewSettings::kMinFieldOfView && degrees <= ViewSettings::kMaxFieldOfView ? degrees : 0;
}

}  // namespace

ViewSettings ViewSettings::Load(const Preferences& prefs) {
  return {prefs.GetInt(kInvertYKey, 0) == 1, Checked(prefs.GetFloat(kFieldOfViewKey, 0))};
}

void ViewSettings::Save(Engine& engine) const {
  engine.prefs().SetInt(kInvertYKey, invertY ? 1 : 0);
  engine.prefs().SetFloat(kFieldOfViewKey, Checked(fieldOfView));
  Apply(engine);
}

void ViewSettings::Apply(Engine& engine) const {
  engine.input().invertY = invertY;
  engine.renderer().fieldOfView = Checked(fieldOfView);
}

}  // namespace engine
