// Privacy information overlay: registration, wiring of the panels' buttons, and opening and closing the
// reader on a packaged document.
#include "ads/extra_info_module.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/persistent_instance.h"
#include "platform/engine/scrollbar.h"
#include "platform/engine/text.h"

namespace {

// Switches between a menu of privacy documents and a reader, driven by this table from button name
// to text resource. Awake finds both panels and wires the buttons; a tap looks its name up again,
// loads the text and swaps the panels, and closing the reader swaps them back. The table serves
// both wiring and lookup, so a new document needs a row here and a button of that name directly
// under the menu panel.
constexpr std::array<std::pair<std::string_view, const char*>, 3> kDocuments{{
    {"btnPermissionList", "隐私政策清单文本/权限清单"},
    {"btnPersonalInfo", "隐私政策清单文本/个人信息收集"},
    {"btnInfoList", "隐私政策清单文本/第三方共享个人信息清单"},
}};
constexpr char kNotFound[] = "未找到文本";

// A direct child of `parent` by name, inactive ones included.
engine::GameObject* ChildNamed(engine::Transform& parent, std::string_view name) {
  for (engine::Transform* child : parent.children()) {
    if (child->gameObject().name() == name) return &child->gameObject();
  }
  return nullptr;
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

engine::Handle<ExtraInfoModule> ExtraInfoModule::instance;

void ExtraInfoModule::Awake() {
  // A copy that is not registered stops here, before it can find panels or add listeners.
  if (!engine::RegisterPersistentInstance(instance, *this)) return;
  // Must precede WireButtons, which searches this panel for the document buttons and skips them
  // all if it is unset.
  extraInfoPanel = ChildNamed(transform(), "ExtraInfoPanel");
  showInfoPanel = ChildNamed(transform(), "ShowInfoPanel");
  WireButtons();
}

void ExtraInfoModule::WireButtons() {
  // Added to what the buttons already have.
  engine::Handle<ExtraInfoModule> self = this;
  if (extraInfoPanel) {
    for (const auto& [name, path] : kDocuments) {
      engine::GameObject* object = ChildNamed(extraInfoPanel->transform(), name);
      auto* button = object == nullptr ? nullptr : object->GetComponent<engine::Button>();
      if (button == nullptr) continue;
      button->onClick.AddListener([self, buttonName = std::string(name)] {
        if (self) self->OpenShowInfoPanel(buttonName);
      });
    }
  }
  const std::pair<engine::Button*, void (ExtraInfoModule::*)()> closers[] = {
      {btnCloseExtraInfoPanel.get(), &ExtraInfoModule::CloseExtraInfoPanel},
      {btnCloseShowInfoPanel.get(), &ExtraInfoModule::CloseShowInfoPanel}};
  for (auto [button, handler] : closers) {
    // Close buttons come from handles rather than a search by name; an unset one is left unwired.
    if (button == nullptr) continue;
    button->onClick.AddListener([self, handler = handler] {
      if (self) (self.get()->*handler)();
    });
  }
}

void ExtraInfoModule::ShowExtraInfoPanel() {
  // Goes through the registered module because another copy returns from Awake before finding its
  // own panel.
  if (ExtraInfoModule* registered = instance.get()) SetActive(registered->extraInfoPanel, true);
}

void ExtraInfoModule::CloseExtraInfoPanel() { SetActive(extraInfoPanel, false); }

const char* ExtraInfoModule::DocumentOf(std::string_view buttonName) {
  for (const auto& [name, path] : kDocuments) {
    if (name == buttonName) return path;
  }
  return nullptr;
}

void ExtraInfoModule::OpenShowInfoPanel(const std::string& buttonName) {
  const char* path = DocumentOf(buttonName);
  // Loaded again at every opening: the packaged text is the one source.
  std::optional<std::string> text;
  if (path != nullptr) text = engine().application().LoadTextResource(path);
  // An unknown name also leaves `text` empty, so the path is tested first to keep the two log
  // lines apart. Neither failure touches the label.
  if (path == nullptr) {
    engine::Log::Error(kNotFound);
  } else if (!text) {
    engine::Log::Error(std::string(kNotFound) + ": " + path);
  } else if (txtContent) {
    txtContent->text = std::move(*text);
  }
  // Reached after a failed load too: the reader then opens without new text, and its close button
  // leads back to the menu.
  SetActive(extraInfoPanel, false);
  SetActive(showInfoPanel, true);
}

void ExtraInfoModule::CloseShowInfoPanel() {
  if (engine::Scrollbar* scrollbar = sbContentScrollbar.get()) {
    // Resets the scrollbar so this document's scroll position is not carried into the next one.
    scrollbar->set_value(1);
    scrollbar->size = 1;
  }
  // Cleared so that a failed load at the next opening cannot show this document under another
  // button.
  if (txtContent) txtContent->text.clear();
  SetActive(extraInfoPanel, true);
  SetActive(showInfoPanel, false);
}
