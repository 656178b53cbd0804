/*
 * Binds component types, their fields and a few operations to text names in a TypeRegistry, so
 * that they can be reached by name instead of through C++ members. Each Register call opens one
 * type, and the chained Field and Operation calls attach member pointers to it. The strings are
 * separate from the member names: renaming a member leaves its text name intact, while changing a
 * string changes the name that data has to use.
 */
#include "platform/engine/builtin_types.h"

#include "platform/engine/audio_source.h"
#include "platform/engine/button.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/image.h"
#include "platform/engine/raw_image.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render_types.h"
#include "platform/engine/scrollbar.h"
#include "platform/engine/slider.h"
#include "platform/engine/text.h"
#include "platform/engine/type_registry.h"

namespace engine {

void RegisterBuiltinTypes(TypeRegistry& registry) {
  RegisterRenderTypes(registry);
  registry.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
  registry.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
  registry.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  registry.Register<Image>("Image")
      .Field("sprite", &Image::sprite)
      .Field("overrideSprite", &Image::overrideSprite)
      .Field("color", &Image::color)
      .Field("type", &Image::type)
      .Field("fillAmount", &Image::fillAmount)
      .Field("raycastTarget", &Image::raycastTarget);
  registry.Register<RawImage>("RawImage")
      .Field("texture", &RawImage::texture)
      .Field("color", &RawImage::color);
  registry.Register<Text>("Text")
      .Field("text", &Text::text)
      .Field("color", &Text::color)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment);
  // "onClick" names the list of persistent calls, not the `onClick` event that holds the listeners
  // added by code.
  registry.Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClickCalls);
  // "value" and "onValueChanged" are bound to `value_` and `onValueChangedCalls`, so the text
  // names differ from the members here.
  registry.Register<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("interactable", &Slider::interactable)
      .Field("lowShare", &Slider::lowShare)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChangedCalls);
  registry.Register<Scrollbar>("Scrollbar")
      .Field("value", &Scrollbar::value_)
      .Field("size", &Scrollbar::size);
  // "volume" and "mute" write the members directly, without set_volume or set_mute, so ApplyVolume
  // does not run and a voice already playing keeps its level until something calls it. Effective
  // checks `volume_` again whenever it is used. Play reads the clip, volume, mute and loop at the
  // moment it is called, so these fields have to be filled in first; "playOnAwake" is read only in
  // Awake and has no effect when set later.
  registry.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume_)
      .Field("mute", &AudioSource::mute)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Operation("Play", &AudioSource::Play)
      .Operation("Stop", &AudioSource::Stop);
}

}  // namespace engine
