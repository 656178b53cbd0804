// Mission selection: the mission buttons and their lock images, the choice, and Start.
#include "menus/level_manager.h"

#include "core/load_asynchronously.h"
#include "core/save_manager.h"
#include "menus/main_menu_manager.h"
#include "menus/menu_list.h"
#include "menus/menu_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

// Builds the mission list, keeps the select button in step with the choice and starts the load of
// the mission scene. Start attaches the click listeners once, and each click then runs through
// OnLevelSelect. The scene name is fixed, so the chosen mission reaches the scene through
// currentLevel of the shared save record, not through the load call.
constexpr char kMissionScene[] = "GamePlay";
constexpr char kLockImage[] = "LockImage";

}  // namespace

void LevelManager::Start() { InitLevelButton(); }

void LevelManager::InitLevelButton() {
  // Listeners are attached before the save manager is used, so the buttons react even without one;
  // OnLevelSelect then refuses every choice.
  menus::AddListListeners(levelSelectionPanel, *this, &LevelManager::OnLevelSelect);
  SaveManager* saves = menus::Saves();
  menus::ForEachChild(levelSelectionPanel, [saves](int i, engine::GameObject& child) {
    if (saves == nullptr) return;
    // Mission 0 is free: written to the store each time the list is built.
    if (i == 0) saves->UnlockLevel(0);
    engine::Transform* lock = child.transform().Find(kLockImage);
    if (lock == nullptr) {
      engine::Log::Warning(child.path() + " has no " + kLockImage);
      // Leaves only this child's turn; the remaining missions are still handled.
      return;
    }
    lock->gameObject().SetActive(!saves->isLevelUnlocked(i));
  });
  // A freshly built list has no choice yet, even if the record already holds a currentLevel.
  if (selectButton) selectButton->interactable = false;
}

void LevelManager::OnLevelSelect(int currentIndex) {
  menus::PlayClick();
  SaveManager* saves = menus::Saves();
  // A locked mission only disables the button; currentLevel and the description and highlight of
  // an earlier choice stay as they are.
  if (saves == nullptr || !saves->isLevelUnlocked(currentIndex)) {
    if (selectButton) selectButton->interactable = false;
    return;
  }
  const auto index = static_cast<size_t>(currentIndex);
  // Tested before the record is touched, so a refused index changes neither record, panels nor
  // button. With three descriptions but two highlights, index 2 is refused.
  if (currentIndex < 0 || index >= description.size() || index >= selectedMissionImage.size()) {
    // The scene must give every mission a description and a highlight.
    engine::Log::Error("LevelManager: mission " + std::to_string(currentIndex) +
                       " has no description or highlight in " + gameObject().path());
    return;
  }
  // Changes the record in memory only; nothing here calls Save.
  saves->state.currentLevel = currentIndex;
  // Everything is hidden before the new pair is shown, so no earlier choice stays visible beside
  // it.
  DisableAllDescriptions();
  DisableAllSelectedMissionImages();
  menus::SetShown(description[index], true);
  menus::SetShown(selectedMissionImage[index], true);
  if (selectButton) selectButton->interactable = true;
}

void LevelManager::OnStartButton() {
  menus::PlayFireSound();
  StartCoroutine(LoadAsynchronously(kMissionScene));
  menus::AskNativeAd();
}

void LevelManager::OnBackButton() {
  // OnNoButton already plays the click and asks for the ad, so neither is done here.
  if (MainMenuManager* menu = MainMenuManager::Instance.get()) menu->OnNoButton();
}

void LevelManager::DisableAllDescriptions() { menus::SetAllShown(description, false); }

void LevelManager::DisableAllSelectedMissionImages() { menus::SetAllShown(selectedMissionImage, false); }

engine::Routine LevelManager::LoadAsynchronously(std::string sceneName) {
  // The leading :: picks the shared free function; the plain name would find this method, which
  // takes only the scene name.
  return ::LoadAsynchronously(engine(), std::move(sceneName), loadingPanel, loadingSlider);
}
