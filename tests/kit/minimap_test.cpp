// The minimap: pins' markers placed around the player (turned with its heading), clamped to the edge, hidden
// with their pin and removed with it; the marker's rectangle is what the game scales.
#include "platform/minimap/minimap.h"

#include "platform/minimap/minimap_pin.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {
namespace {

const std::string kMap = R"(
  {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
    {"name": "Map", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]},
                                   {"type": "Minimap", "player": "FPS Player", "worldRadius": 50}]}]},
  {"name": "North", "position": [0, 0, 10], "components": [{"type": "MinimapPin"}]},
  {"name": "East", "position": [10, 0, 0], "components": [{"type": "MinimapPin"}]},
  {"name": "Far", "position": [0, 0, 500], "components": [{"type": "MinimapPin"}]})";

class MinimapTest : public KitTest {
 protected:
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
  const Case cases[] = {
      {0, "North", {0, 20}},   {0, "East", {20, 0}},  {0, "Far", {0, 100}},
      {90, "North", {-20, 0}}, {90, "East", {0, 20}}, {90, "Far", {-100, 0}},
  };
  for (const Case& c : cases) {
    Player()->Look(c.yaw - Player()->yaw(), 0);
    Frames(1);
    const engine::Vec2 at = Marker(c.pin);
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.pin << " at heading " << c.yaw;
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.pin << " at heading " << c.yaw;
  }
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
  engine::GameObject* marker = &pin->markerRect()->gameObject();
  At("North")->SetActive(false);
  EXPECT_FALSE(marker->activeSelf()) << "an inactive pin hides its marker";
  At("North")->SetActive(true);
  Frames(1);
  EXPECT_TRUE(marker->activeSelf());
  engine.Destroy(*At("North"));
  Frames(2);
  EXPECT_EQ(At("HUD/Map")->transform().childCount(), 2u) << "the destroyed pin's marker went with it";
}

}  // namespace
}  // namespace kittest
