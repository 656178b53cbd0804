// Type registrations of the chest module: the manager with its host messages, the panel and its animation.
#include "ads/ad_module_manager.h"
#include "ads/chest_animator.h"
#include "ads/chest_panel.h"
#include "platform/engine/button.h"
#include "platform/engine/field_traits.h"
#include "platform/engine/game_object.h"
#include "platform/engine/image.h"
#include "platform/engine/type_registry.h"

// Publishes the chest module's three component types to the engine's registry, tying text names to
// member pointers or to small reader lambdas. Fields hand over the member itself, while a property
// turns a const object into text. An operation and a host message are separate bindings, so a
// method wanted in both roles is listed twice. The names are plain strings: renaming a C++ member
// leaves its published name as it was.
void RegisterAdModuleTypes(engine::TypeRegistry& registry) {
  using M = Lumo::AdModule::AdModuleManager;
  using NoArgument = void (M::*)();
  // The cast picks the ShowChestPanel overload without arguments; a bare member pointer would be
  // ambiguous. `instance` is static, so its reader ignores the object it is given.
  registry.Register<M>("AdModuleManager")
      .Property("instance", [](const M&) { return engine::ComponentPathText(M::instance.get()); })
      .Field("showChestOnGameStart", &M::showChestOnGameStart)
      .Field("showChestOnlyOnce", &M::showChestOnlyOnce)
      .Field("showChestHaveCD", &M::showChestHaveCD)
      .Field("showChestCD", &M::showChestCD)
      .Field("activeByEnableAD", &M::activeByEnableAD)
      .Field("EnableAD", &M::EnableAD)
      .Field("chestPanel_H", &M::chestPanel_H)
      .Field("chestPanel_V", &M::chestPanel_V)
      .Field("currentChestPanel", &M::currentChestPanel)
      .Field("debugAdTag", &M::debugAdTag)
      .Field("debugScreenOrientation", &M::debugScreenOrientation)
      .Field("chestCDTimer", &M::chestCDTimer)
      .Property("ScreenOrientation",
                [](const M& m) { return std::to_string(static_cast<int>(m.ScreenOrientation())); })
      .Operation("ShowChestPanel", static_cast<NoArgument>(&M::ShowChestPanel))
      .Operation("SetEnableAD", &M::SetEnableAD)
      .Operation("HideChestPanel", &M::HideChestPanel)
      .Message("SetEnableAD", &M::SetEnableAD)
      .Message("HideChestPanel", &M::HideChestPanel);

  using P = Lumo::AdModule::ChestPanel;
  // Several of these fields are private and reachable because ChestPanel befriends this global
  // function; renaming it or moving it into a namespace breaks the access. OnEnable overwrites the
  // target, timer, two flags and adTag, so values set earlier do not survive a showing.
  registry.Register<P>("ChestPanel")
      .Field("chestAnim", &P::chestAnim)
      .Field("openChestButton", &P::openChestButton)
      .Field("okButton", &P::okButton)
      .Field("progressBar", &P::progressBar)
      .Field("TipRewardPanel", &P::TipRewardPanel)
      .Field("fillAmountTarget", &P::fillAmountTarget)
      .Field("hitTimer", &P::hitTimer)
      .Field("chestIsOpen", &P::chestIsOpen)
      .Field("rewardVideoPlayed", &P::rewardVideoPlayed)
      .Field("adTag", &P::adTag)
      .Property("videoRewardAction",
                [](const P& p) { return std::string(p.videoRewardAction ? "set" : "none"); })
      .Field("rewardString", &P::rewardString)
      .Operation("OpenChest", &P::OpenChest)
      .Operation("SetFillAmountTarget", &P::SetFillAmountTarget)
      .Operation("ClosePanel", &P::ClosePanel);

  using A = Lumo::AdModule::ChestAnimator;
  // A speed written here lasts until a panel that drives this animator next moves its bar.
  registry.Register<A>("ChestAnimator")
      .Field("speed", &A::speed)
      .Field("amplitude", &A::amplitude)
      .Field("cycleSeconds", &A::cycleSeconds);
}
