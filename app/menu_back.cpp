#include "app/menu_back.h"

#include "platform/engine/button.h"
#include "platform/engine/engine.h"

namespace app {
namespace {

constexpr MenuBackEntry kEntries[] = {
    // The privacy overlay is drawn over every screen; its reader over its menu.
    {nullptr, "ExtraInfoModule/ShowInfoPanel", "ExtraInfoModule/ShowInfoPanel/btnClose"},
    {nullptr, "ExtraInfoModule/ExtraInfoPanel", "ExtraInfoModule/ExtraInfoPanel/btnClose"},
    // A mission is on its way: nothing to go back to.
    {nullptr, "Canvas/LoadingPanel", nullptr},
    {"MainMenu", "Canvas/ExitPanel", "Canvas/ExitPanel/Dialog/NoButton"},
    {"MainMenu", "Canvas/CreditsPanel", "Canvas/CreditsPanel/BackButton"},
    {"MainMenu", "Canvas/OptionPanel", "Canvas/OptionPanel/BackButton"},
    // The missions tab shows over the shop.
    {"MainMenu", "Canvas/SelectionPanel/MapSelectionPanel",
     "Canvas/SelectionPanel/MapSelectionPanel/BackButton"},
    {"MainMenu", "Canvas/SelectionPanel/WeaponSelectionPanel",
     "Canvas/SelectionPanel/WeaponSelectionPanel/BackButton"},
    {"MainMenu", "Canvas/MainMenuPanel", "Canvas/MainMenuPanel/ExitButton"},
    // In a mission: the offers say no, the pause menu's pages go back to it, and the pause menu resumes.
    {"GamePlay", "Canvas/AdDialogBox", "Canvas/AdDialogBox/CloseButton"},
    {"GamePlay", "Canvas/GrenadeVideoPanel", "Canvas/GrenadeVideoPanel/CancelButton"},
    {"GamePlay", "Canvas/SettingsPanel", "Canvas/SettingsPanel/BackButton"},
    {"GamePlay", "Canvas/ObjectivePanel", "Canvas/ObjectivePanel/BackButton"},
    {"GamePlay", "Canvas/PausePanel", "Canvas/PausePanel/ResumeButton"},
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
  const std::string& scene = engine.scenes().GetActiveScene().name;
  for (const MenuBackEntry& entry : kEntries) {
    if (entry.scene != nullptr && scene != entry.scene) continue;
    if (!Shows(engine, entry.panel)) continue;
    return entry.control != nullptr && Press(engine, entry.control);
  }
  return false;
}

bool GoBackAfterEscape(engine::Engine& engine) {
  return engine.input().GetKeyDown(engine::KeyCode::Escape) && GoBack(engine);
}

}  // namespace app
