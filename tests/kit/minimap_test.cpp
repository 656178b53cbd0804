// The minimap: pins' markers placed around the player (turned with its heading), clamped to the edge, hidden
// with their pin and removed with it; the marker's rectangle is what the game scales.
#include "platform/minimap/minimap.h"

#include "platform/minimap/minimap_pin.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

// The panel is 200 wide and shows 50 world units from its middle to its edge, so one unit is 100 /
// 50 = 2 panel units. North and East, 10 units away, land 20 from the middle; Far, at 500, would
// land at 1000 and is held at 100.
const std::string kMap = R"(
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Map", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                   {"type": "Minimap", "player": "FPS Player", "worldRadius": 50}]}]},
  {"name": "North", "position": [0, 0, 10], "components": [{"type": "MinimapPin"}]},
  {"name": "East", "position": [10, 0, 0], "components": [{"type": "MinimapPin"}]},
  {"name": "Far", "position": [0, 0, 500], "components": [{"type": "MinimapPin"}]})";

class MinimapTest : public KitTest {
 protected:
  // The marker is made by the map while frames run, so call this after at least one frame; before
  // that there may be no rectangle to dereference.
  engine::Vec2 Marker(const char* pin) const {
    return ComponentAt<minimap::MinimapPin>(pin)->markerRect()->anchoredPosition;
  }
};

TEST_F(MinimapTest, PlacesPinsAroundThePlayerTurnedWithItsHeading) {
  Load(Arena(kMap));
  Frames(1);
  struct Case {
    float yaw;
    const char* pin;
    engine::Vec2 expected;
  };
  // At heading 90 the player faces +x: East moves to the top of the map and North to its left. Far
  // lies in North's direction, so it is clamped to the left edge instead of the top.
  const Case cases[] = {
      {0, "North", {0, 20}},   {0, "East", {20, 0}},  {0, "Far", {0, 100}},
      {90, "North", {-20, 0}}, {90, "East", {0, 20}}, {90, "Far", {-100, 0}},
  };
  for (const Case& c : cases) {
    // Look turns by an amount, not to a heading, so the difference from the current yaw is passed.
    // The fourth case turns by 90, the fifth and sixth by 0.
    Player()->Look(c.yaw - Player()->yaw(), 0);
    Frames(1);
    const engine::Vec2 at = Marker(c.pin);
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.pin << " at heading " << c.yaw;
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.pin << " at heading " << c.yaw;
  }
  // This puts the player right on the North pin. The heading is still 90 from the last case, but a
  // zero offset stays zero however it is turned.
  At("FPS Player")->transform().localPosition = {0, 0, 10};
  Frames(1);
  EXPECT_NEAR(glm::length(Marker("North")), 0, 1e-3f) << "the map follows the player";
}

TEST_F(MinimapTest, MarkersFollowTheirPinsLife) {
  Load(Arena(kMap));
  auto* pin = ComponentAt<minimap::MinimapPin>("North");
  Frames(1);
  ASSERT_NE(pin->markerRect(), nullptr) << "the marker exists from the first frame";
  EXPECT_EQ(pin->markerRect()->transform().parent(), &At("HUD/Map")->transform()) << "below the map panel";
  pin->markerRect()->transform().localScale = {2, 2, 2};  // as the game enlarges it
  Frames(2);
  EXPECT_EQ(pin->markerRect()->transform().localScale, engine::Vec3(2, 2, 2))
      << "the map leaves the scale alone";
  // Kept as a pointer to follow the marker while its pin is switched off and on. It is not used
  // after the pin is destroyed, as the marker goes too.
  engine::GameObject* marker = &pin->markerRect()->gameObject();
  // The check follows without a frame between, so hiding must happen at the switch itself and not
  // at the map's next update.
  At("North")->SetActive(false);
  EXPECT_FALSE(marker->activeSelf()) << "an inactive pin hides its marker";
  At("North")->SetActive(true);
  Frames(1);
  EXPECT_TRUE(marker->activeSelf());
  engine.Destroy(*At("North"));
  Frames(2);
  EXPECT_EQ(At("HUD/Map")->transform().childCount(), 3u)
      << "the destroyed pin's marker went with it (the player's and two pins' are left)";
}

// How opaque a marker's picture is at (u, v) of its sprite, 0 to 255, v from the top.
int AlphaAt(const engine::Image& image, float u, float v) {
  // The image must have a sprite whose texture kept its pixels; nothing here checks for either.
  const engine::Texture& t = *image.sprite->texture();
  // Scaling by size minus one keeps u or v of 1 on the last pixel instead of one past it.
  // Fractions are cut off: in a texture 32 wide, u 0.5 gives 15.
  const int x = static_cast<int>(u * (t.width() - 1)), y = static_cast<int>(v * (t.height() - 1));
  // Four bytes per pixel, rows from the top; the fourth byte is alpha.
  return t.pixels()[(static_cast<size_t>(y) * t.width() + x) * 4 + 3];
}

TEST_F(MinimapTest, ThePlayerIsAnArrowInTheMiddleAndPinsAreDots) {
  Load(Arena(kMap));
  Frames(1);
  auto* map = ComponentAt<minimap::Minimap>("HUD/Map");
  const engine::Image* player = map->playerMarker();
  ASSERT_NE(player, nullptr);
  const auto* rect = player->GetComponent<engine::RectTransform>();
  EXPECT_EQ(rect->transform().parent(), &At("HUD/Map")->transform());
  EXPECT_EQ(rect->anchoredPosition, engine::Vec2(0, 0)) << "in the middle";
  // A quarter turn would show up here if the map moved the player's marker the way it moves the
  // pins.
  Player()->Look(90, 0);
  Frames(1);
  EXPECT_EQ(rect->anchoredPosition, engine::Vec2(0, 0)) << "the map turns, not the player's marker";
  // The arrow points up the map: its tip is filled at the top, its sides clear beside the tip and its
  // notch clear at the bottom middle.
  EXPECT_GT(AlphaAt(*player, 0.5f, 0.1f), 200) << "the tip";
  EXPECT_EQ(AlphaAt(*player, 0.1f, 0.1f), 0) << "beside the tip";
  EXPECT_EQ(AlphaAt(*player, 0.5f, 0.95f), 0) << "the notch";
  EXPECT_GT(AlphaAt(*player, 0.2f, 0.85f), 200) << "a wing";
  const engine::Image& pin = *ComponentAt<minimap::MinimapPin>("North")->markerImage;
  EXPECT_GT(AlphaAt(pin, 0.5f, 0.5f), 250) << "a dot's middle";
  EXPECT_EQ(AlphaAt(pin, 0, 0), 0) << "round: its corner is clear";
  EXPECT_EQ(pin.color, (engine::Color{1, 0.85f, 0.2f, 1})) << "tinted in the pin's colour";
}

TEST_F(MinimapTest, ThePlayersMarkerIsDrawnOverPinsThatCameLater) {
  Load(Arena(kMap));
  Frames(1);
  const engine::Transform& map = At("HUD/Map")->transform();
  const engine::Transform& player = ComponentAt<minimap::Minimap>("HUD/Map")->playerMarker()->transform();
  EXPECT_EQ(player.GetSiblingIndex(), map.childCount() - 1);
  // The pin appears after the map has already made its other markers, so a marker simply appended
  // would end up after the player's.
  engine.CreateGameObject("Late").AddComponent<minimap::MinimapPin>();  // a soldier spawned mid-mission
  Frames(2);
  // The player's marker, the three pins of the scene and the late one. Without this check the
  // order below could pass merely because no marker had been added.
  ASSERT_EQ(map.childCount(), 5u) << "the late pin's marker exists";
  EXPECT_EQ(player.GetSiblingIndex(), map.childCount() - 1) << "still the last child, drawn last";
}

}  // namespace
}  // namespace kittest
