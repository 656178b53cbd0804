// Main menu: panels, settings sliders, the music switch and the first-start quality rule.
#include "menus/main_menu_manager.h"

#include <cmath>

#include "core/save_manager.h"
#include "core/settings_sliders.h"
#include "core/sound_manager.h"
#include "menus/menu_services.h"
#include "platform/engine/engine.h"
#include "platform/engine/field_traits.h"
#include "platform/engine/setting_value.h"

// Runs the main menu: buttons switch panels, while sliders change the shared save record and then
// the engine. Awake publishes Instance and finds the audio source, which Start needs when it
// applies the stored volumes. The slider handlers share one order: return if there is no save
// manager, set the field, save, then apply the value where there is something to apply.
// LevelManager also comes back to the main panel through Instance.
engine::Handle<MainMenuManager> MainMenuManager::Instance;

void MainMenuManager::Awake() {
  Instance = this;
  // Brings the panels to a known state, whichever of them the scene was stored with showing.
  EnablePanel(mainMenuPanel);
  _audio = GetComponent<engine::AudioSource>();
}

void MainMenuManager::Start() {
  SaveManager* saves = menus::Saves();
  if (saves == nullptr) return;
  SaveState& record = saves->state;
  if (_audio) _audio->set_volume(record.musicLevel);
  // Both the manager and its sound source may be missing, so each is tested before the volume is
  // set.
  if (SoundManager* sound = SoundManager::Instance.get(); sound != nullptr && sound->_sound) {
    sound->_sound->set_volume(record.soundLevel);
  }
  // Not saved here: until the next save of any kind every start of the menu applies level 0 again.
  if (record.oneTime) {
    engine().application().SetQualityLevel(0);
    record.oneTime = false;
  }
}

// Runs every frame, so a banner that appears while the menu is open is hidden at the next update.
void MainMenuManager::Update() { menus::HideBannerIfShown(); }

void MainMenuManager::EnablePanel(const engine::Handle<engine::GameObject>& activeMenu) {
  menus::SwitchPanels({mainMenuPanel, mapSelectionPanel, exitPanel, selectionPanel, optionPanel}, activeMenu);
}

void MainMenuManager::OnPlayButton() {
  EnablePanel(selectionPanel);
  menus::PlayClick();
  menus::AskNativeAd();
}

void MainMenuManager::OnOptionButton() {
  EnablePanel(optionPanel);
  // Filled at each opening, so the sliders pick up values that changed while the panel was closed.
  ShowStoredSettings();
  menus::AskNativeAd();
}

void MainMenuManager::OnCreditsButton() {
  EnablePanel(creditsPanel);
  menus::PlayClick();
  menus::AskNativeAd();
}

void MainMenuManager::OnExitButton() {
  menus::SetShown(exitPanel, true);
  menus::PlayClick();
  menus::AskNativeAd();
}

void MainMenuManager::OnYesButton() {
  engine().application().Quit();
  menus::AskNativeAd();
}

void MainMenuManager::OnNoButton() {
  // exitPanel is in the group EnablePanel hides, so this also closes the exit question.
  EnablePanel(mainMenuPanel);
  menus::PlayClick();
  menus::AskNativeAd();
}

void MainMenuManager::OnCreditsBackButton() {
  menus::SetShown(creditsPanel, false);
  OnNoButton();
}

void MainMenuManager::OnSetQuality(float qualityIndex) {
  SaveManager* saves = menus::Saves();
  if (saves == nullptr) return;
  // The record keeps the fraction while the engine gets a whole level: 2.7 is stored as 2.7 and
  // sets level 2.
  saves->state.quality = qualityIndex;
  saves->Save();
  // Truncated toward zero, as the stored value's integer part names the level; a NaN or an infinity from a
  // caller is the cheapest level or the top one, never an undefined conversion.
  const float level = engine::SettingValue(qualityIndex, 0.0f, 0.0f, 1000.0f);
  engine().application().SetQualityLevel(static_cast<int>(std::trunc(level)));
}

void MainMenuManager::OnMusicButton(float volume) {
  SaveManager* saves = menus::Saves();
  if (saves == nullptr) return;
  saves->state.musicLevel = volume;
  // Each call of the handler saves, so a slider that reports every step of a drag saves at every
  // step.
  saves->Save();
  if (_audio) _audio->set_volume(volume);
}

void MainMenuManager::OnSoundButton(float volume) {
  SaveManager* saves = menus::Saves();
  if (saves == nullptr) return;
  saves->state.soundLevel = volume;
  saves->Save();
  if (SoundManager* sound = SoundManager::Instance.get(); sound != nullptr && sound->_sound) {
    sound->_sound->set_volume(volume);
  }
}

void MainMenuManager::OnMouseSensitivitySlider(float val) {
  SaveManager* saves = menus::Saves();
  if (saves == nullptr) return;
  saves->state.mouseSensitivity = val;
  saves->Save();
}

void MainMenuManager::OnMusicButton(engine::GameObject* musicOffButton) {
  // The marker's own active flag is the switch's state; no separate flag is kept. A showing marker
  // means unmute, with a click; a hidden one means mute, without a click. A null marker always
  // mutes.
  if (musicOffButton != nullptr && musicOffButton->activeSelf()) {
    if (_audio) _audio->set_mute(false);
    musicOffButton->SetActive(false);
    menus::PlayClick();
  } else {
    if (_audio) _audio->set_mute(true);
    if (musicOffButton != nullptr) musicOffButton->SetActive(true);
  }
  menus::AskNativeAd();
}

void MainMenuManager::OnMusicButtonControl(const std::string& volumeOrMarker) {
  float volume = 0;
  try {
    // Text such as "0.5" is a volume. Text that does not parse throws FieldError, and the handler
    // then takes it for the path of the marker.
    volume = engine::ParseFloatText(volumeOrMarker);
  } catch (const engine::FieldError&) {
    engine::GameObject* marker = engine().FindPath(volumeOrMarker, true);
    // Text that is neither a number nor the path of an object is reported to the caller as a
    // FieldError.
    if (marker == nullptr) throw engine::FieldError("no object at " + volumeOrMarker);
    OnMusicButton(marker);
    return;
  }
  // Called outside the try block, so an error raised while setting the volume is not mistaken for
  // a path.
  OnMusicButton(volume);
}

void MainMenuManager::unlockmission() {
  // Nothing here redraws the lock images, but OnLevelSelect reads the unlock bit at each click, so
  // the missions can be chosen at once.
  if (SaveManager* saves = menus::Saves()) saves->UnlockAllLevels();
  menus::AskNativeAd();
}

void MainMenuManager::OnRateButton() {}
void MainMenuManager::OnShareButton() {}
void MainMenuManager::OnMoreButton() {}

void MainMenuManager::ShowStoredSettings() {
  // The :: in the call below reaches the shared function of the same name; the plain name would
  // mean this method.
  if (SaveManager* saves = menus::Saves()) {
    ::ShowStoredSettings(saves->state, {qualitySlider, musicSlider, soundSlider, mouseSensitivitySlider});
  }
}
