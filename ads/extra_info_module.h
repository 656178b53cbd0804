// The privacy information overlay: a menu panel with one button per privacy document, and a reader panel that
// shows the chosen document in a scrolling text view. Lives for the whole run; later copies remove
// themselves.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace engine {
class Button;
class GameObject;
class Scrollbar;
class Text;
class TypeRegistry;
}  // namespace engine

class ExtraInfoModule : public engine::Component {
 public:
  // The registered module, or none before one was created.
  static ExtraInfoModule* Instance() { return instance.get(); }

  // Shows the menu panel of the registered module, whichever copy it is called on.
  void ShowExtraInfoPanel();

  void Awake() override;

 private:
  friend void RegisterAdExtraTypes(engine::TypeRegistry& registry);

  // Packaged text resource of each document button, by the button's name; null for another name.
  static const char* DocumentOf(std::string_view buttonName);
  void WireButtons();
  void CloseExtraInfoPanel();
  void OpenShowInfoPanel(const std::string& buttonName);
  void CloseShowInfoPanel();

  static engine::Handle<ExtraInfoModule> instance;
  engine::Handle<engine::Button> btnCloseExtraInfoPanel;
  engine::Handle<engine::Button> btnCloseShowInfoPanel;
  engine::Handle<engine::Text> txtContent;
  engine::Handle<engine::Scrollbar> sbContentScrollbar;
  engine::Handle<engine::GameObject> extraInfoPanel;  // the direct child "ExtraInfoPanel"
  engine::Handle<engine::GameObject> showInfoPanel;   // the direct child "ShowInfoPanel"
};
