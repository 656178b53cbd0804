// The look settings: stored under their own keys (never in the save record), read back with bad values
// ignored, and applied to the mouse and the main camera at once.
#include "platform/engine/view_settings.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/preferences.h"
#include "tests/engine/engine_fixture.h"

namespace {

using ViewSettingsTest = enginetest::EngineTest;

// Element 5 of the projection is 1 / tan(half the vertical angle), and this undoes it: a value of
// 1 gives atan(1) = 45 degrees, doubled to 90. The draw list is built without running a frame, so
// a new setting must show at once.
float VerticalFieldOfView(engine::Engine& engine) {
  backend::DrawList frame;
  engine::BuildDrawList(engine, frame);
  return glm::degrees(2 * std::atan(1 / frame.projection[5]));
}

TEST_F(ViewSettingsTest, SavedUnderTheirOwnKeysAndAppliedAtOnce) {
  LoadText("Eye", R"({"objects": [{"name": "Eye", "tag": "MainCamera",
                       "components": [{"type": "Camera", "fieldOfView": 60}]}]})");
  EXPECT_NEAR(VerticalFieldOfView(engine), 60, 1e-3);
  engine::ViewSettings{true, 90}.Save(engine);
  EXPECT_EQ(engine.prefs().GetInt("invertY"), 1);
  EXPECT_FLOAT_EQ(engine.prefs().GetFloat("fieldOfView"), 90);
  EXPECT_FALSE(engine.prefs().HasKey("save")) << "the save record is not touched";
  EXPECT_NEAR(VerticalFieldOfView(engine), 90, 1e-3);
  backend::InputFrame up;
  // Not inverted, a movement of 2 would read as 2 on the axis.
  up.mouseDeltaY = 2;
  engine.input().InjectFrame(up);
  engine.Frame(1.0 / 60);
  EXPECT_FLOAT_EQ(engine.input().GetAxis("Mouse Y"), -2) << "inverted";
  // Default settings hold a field of view of 0, which hands the choice back to the camera and its
  // 60 degrees.
  engine::ViewSettings{}.Save(engine);
  EXPECT_NEAR(VerticalFieldOfView(engine), 60, 1e-3) << "0: the camera's own again";
}

TEST_F(ViewSettingsTest, StoredValuesOutOfRangeReadAsTheCamerasOwn) {
  struct Case {
    int invert;
    float fov;
    bool invertY;
    float expected;
  };
  // Both keys are written in each case, so nothing carries over. An invertY of 2 reads as false;
  // 10 and 500 are out of range and read as 0, while 40 and 75 are kept.
  for (const Case& c :
       {Case{1, 75, true, 75}, Case{2, 10, false, 0}, Case{0, 500, false, 0}, Case{0, 40, false, 40}}) {
    engine.prefs().SetInt("invertY", c.invert);
    engine.prefs().SetFloat("fieldOfView", c.fov);
    const engine::ViewSettings s = engine::ViewSettings::Load(engine.prefs());
    EXPECT_EQ(s.invertY, c.invertY) << c.invert;
    EXPECT_FLOAT_EQ(s.fieldOfView, c.expected) << c.fov;
  }
}

}  // namespace
