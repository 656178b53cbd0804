#include "app/menu_back.h"

#include "platform/engine/button.h"
#include "platform/engine/engine.h"

namespace app {
namespace {

constexpr const char* kMenuScene = "MainMenu";

constexpr MenuBackEntry kEntries[] = {
    // The privacy overlay is drawn over every screen; its reader over its menu.
    {"ExtraInfoModule/ShowInfoPanel", "ExtraInfoModule/ShowInfoPanel/btnClose"},
    {"ExtraInfoModule/ExtraInfoPanel", "ExtraInfoModule/ExtraInfoPanel/btnClose"},
    // A mission is on its way: nothing to go back to.
    {"Canvas/LoadingPanel", nullptr},
    {"Canvas/ExitPanel", "Canvas/ExitPanel/Dialog/NoButton"},
    {"Canvas/CreditsPanel", "Canvas/CreditsPanel/BackButton"},
    {"Canvas/OptionPanel", "Canvas/OptionPanel/BackButton"},
    // The missions tab shows over the shop.
    {"Canvas/SelectionPanel/MapSelectionPanel", "Canvas/SelectionPanel/MapSelectionPanel/BackButton"},
    {"Canvas/SelectionPanel/WeaponSelectionPanel", "Canvas/SelectionPanel/WeaponSelectionPanel/BackButton"},
    {"Canvas/MainMenuPanel", "Canvas/MainMenuPanel/ExitButton"},
};

bool Shows(const engine::Engine& engine, const char* path) {
  const engine::GameObject* object = engine.FindPath(path);
  return object != nullptr && object->activeInHierarchy();
}

bool Press(engine::Engine& engine, const char* path) {
  engine::GameObject* object = engine.FindPath(path);
  auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
  return button != nullptr && button->Click();
}

}  // namespace

std::span<const MenuBackEntry> MenuBackTable() { return kEntries; }

bool GoBack(engine::Engine& engine) {
  if (engine.scenes().GetActiveScene().name != kMenuScene) return false;
  for (const MenuBackEntry& entry : kEntries) {
    if (!Shows(engine, entry.panel)) continue;
    return entry.control != nullptr && Press(engine, entry.control);
  }
  return false;
}

bool GoBackAfterEscape(engine::Engine& engine) {
  return engine.input().GetKeyDown(engine::KeyCode::Escape) && GoBack(engine);
}

}  // namespace app
