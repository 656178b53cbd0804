/*
 * Supplies the default ammunition text and looks up the installed hooks.
 */
#include "platform/kit/kit_hooks.h"

#include "platform/engine/engine.h"

namespace kit {

std::string KitHooks::DefaultAmmoLabel(const AmmoNumbers& numbers) {
  // A weapon without magazines shows one number, such as "5".
  if (!numbers.reloadByMagazine) return std::to_string(numbers.magazine);
  return std::to_string(numbers.magazine) + " / " + std::to_string(numbers.reserve);
}

KitHooks* HooksOf(const engine::Engine& engine) { return engine.GetService<KitHooks>(); }

}  // namespace kit
