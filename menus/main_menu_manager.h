// The controller of the "MainMenu" scene: switches among its panels (main menu, selection tabs, options,
// credits, exit question), plays the menu music from the sound source on its own object, and turns the
// options sliders into stored settings and engine settings. On the very first start of the game it drops
// the engine to the lowest quality level.
#pragma once

#include <string>

#include "platform/engine/audio_source.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/slider.h"

namespace engine {
class TypeRegistry;
}
void RegisterMenuTypes(engine::TypeRegistry& registry);

class MainMenuManager : public engine::Component {
 public:
  // The controller of the loaded menu; the other screens of the scene call it through this.
  static engine::Handle<MainMenuManager> Instance;

  engine::Handle<engine::Slider> qualitySlider;
  engine::Handle<engine::Slider> soundSlider;
  engine::Handle<engine::Slider> musicSlider;
  // Not one of the controller's own sliders in the original set; kept so the options panel can show the
  // stored sensitivity like the other three values.
  engine::Handle<engine::Slider> mouseSensitivitySlider;
  engine::Handle<engine::GameObject> mainMenuPanel;
  engine::Handle<engine::GameObject> selectionPanel;
  engine::Handle<engine::GameObject> mapSelectionPanel;
  engine::Handle<engine::GameObject> optionPanel;
  engine::Handle<engine::GameObject> creditsPanel;  // not one of the panels EnablePanel hides
  engine::Handle<engine::GameObject> exitPanel;

  // Hides mainMenuPanel, mapSelectionPanel, exitPanel, selectionPanel and optionPanel; shows `activeMenu`.
  void EnablePanel(const engine::Handle<engine::GameObject>& activeMenu);
  void OnPlayButton();
  void OnOptionButton();  // no click
  void OnCreditsButton();
  void OnExitButton();  // shows the question over whatever is showing
  void OnYesButton();
  void OnNoButton();
  // The credits' way back: the main menu panel shows, and the credits, which EnablePanel leaves alone, go.
  void OnCreditsBackButton();
  void OnSetQuality(float qualityIndex);
  void OnMusicButton(float volume);
  void OnSoundButton(float volume);
  void OnMouseSensitivitySlider(float val);
  // The music switch: `musicOffButton` marks the music as off while it shows.
  void OnMusicButton(engine::GameObject* musicOffButton);
  void unlockmission();
  void OnRateButton();
  void OnShareButton();
  void OnMoreButton();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  friend void RegisterMenuTypes(engine::TypeRegistry& registry);

  // Both music handlers share one name, as the controls call them: a number is the slider's volume, any
  // other text the path of the off marker.
  void OnMusicButtonControl(const std::string& volumeOrMarker);
  // The sliders show the stored values without running their handlers.
  void ShowStoredSettings();

  engine::Handle<engine::AudioSource> _audio;  // the menu music, on this object
};
