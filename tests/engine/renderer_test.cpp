// The frame the engine hands a backend: meshes seen from the main camera with its light, health bars over
// their owners, the UI scaled from the reference resolution; the null backend sees the same frame.
#include "platform/engine/renderer.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/backend/null_backend.h"
#include "platform/engine/mesh_renderer.h"
#include "tests/engine/engine_fixture.h"

namespace {

// Loads scenes from JSON text, turns them into draw lists with BuildDrawList and checks the result
// in view space or in screen units. Tests on the fixture call LoadText first and then Build(),
// which reads whatever the engine holds at that moment; InView carries a mesh's origin into camera
// space for the position checks. This world serves three tests, whose counts of two meshes and two
// rectangles depend on it, so an object added here changes what they must expect. The scaling test
// makes an engine of its own because it needs another window size.
const char* const kWorld = R"({"objects": [
  {"name": "Eye", "tag": "MainCamera", "position": [0, 1, -5],
   "components": [{"type": "Camera", "fieldOfView": 60, "skyColor": [0.1, 0.2, 0.3, 1]}]},
  {"name": "OtherEye", "position": [50, 0, 0], "components": [{"type": "Camera"}]},
  {"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "color": [1, 0.5, 0.25, 1], "intensity": 2}]},
  {"name": "Crate", "position": [0, 0, 3], "scale": [2, 2, 2],
   "components": [{"type": "MeshRenderer", "mesh": "cube", "color": [0.5, 0.4, 0.2, 1]}],
   "children": [{"name": "Ball", "position": [0, 1, 0], "components": [{"type": "MeshRenderer", "mesh": "sphere"}]},
                {"name": "Bar", "position": [0, 2, 0],
                 "components": [{"type": "Slider", "minValue": 0, "maxValue": 100, "value": 25}]}]},
  {"name": "Hidden", "active": false, "components": [{"type": "MeshRenderer", "mesh": "capsule"}]},
  {"name": "Odd", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}]})";

class Frame : public enginetest::EngineTest {
 protected:
  // Each call fills a new list, so nothing drawn for an earlier scene can leak into the checks.
  backend::DrawList Build() {
    backend::DrawList frame;
    engine::BuildDrawList(engine, frame);
    return frame;
  }
  // Transforms the point (0, 0, 0, 1), so the result holds the mesh's position only; its rotation
  // and size have no effect. Things in front of the camera get a negative z.
  static glm::vec4 InView(const backend::DrawList& f, const backend::DrawMesh& m) {
    return glm::make_mat4(f.view) * glm::make_mat4(m.model) * glm::vec4(0, 0, 0, 1);
  }
};

TEST_F(Frame, MeshesFromTheMainCameraWithItsSkyAndTheLight) {
  LoadText("World", kWorld);
  // Taken before Build() runs, so the complaint must come from loading the scene, not from drawing
  // it.
  EXPECT_TRUE(enginetest::AnyContains(enginetest::TakeLogLines(), "unknown mesh \"teapot\""));
  const backend::DrawList f = Build();
  ASSERT_TRUE(f.hasCamera);
  EXPECT_FLOAT_EQ(f.sky[2], 0.3f) << "the tagged camera's sky";
  // An assertion rather than an expectation, because the lines below index both meshes.
  ASSERT_EQ(f.meshes.size(), 2u) << "the inactive and the unknown mesh are not drawn";
  EXPECT_EQ(f.meshes[0].mesh, backend::Mesh::Cube);
  EXPECT_EQ(f.meshes[1].mesh, backend::Mesh::Sphere);
  EXPECT_FLOAT_EQ(f.meshes[0].r, 0.5f);
  // The crate is 8 ahead of the eye and 1 below it; the view looks down -Z.
  const glm::vec4 crate = InView(f, f.meshes[0]);
  EXPECT_NEAR(crate.x, 0, 1e-4);
  EXPECT_NEAR(crate.y, -1, 1e-4);
  EXPECT_NEAR(crate.z, -8, 1e-4);
  // The ball sits 1 above the crate, whose scale of 2 makes that 2 in the world; less the eye's
  // height of 1, it is seen at 1.
  EXPECT_NEAR(InView(f, f.meshes[1]).y, 1, 1e-4) << "a child carries its parent's scale";
  // Turning 90 degrees about X swings the forward axis from +Z to -Y, so the vector is the way the
  // light travels.
  EXPECT_NEAR(f.lightDirection[1], -1, 1e-4) << "the sun points down";
  EXPECT_FLOAT_EQ(f.lightIntensity, 2);
  const glm::vec4 clip = glm::make_mat4(f.projection) * crate;
  EXPECT_LT(std::abs(clip.x / clip.w), 1) << "inside the picture";
}

TEST_F(Frame, MeshesBeyondTheFarPlaneAreDrawnInTheSkyWhereTheyAreSeen) {
  LoadText("Sky", R"({"objects": [
    {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "far": 100}]},
    {"name": "Moon", "position": [0, 300, 400], "scale": [20, 20, 20],
     "components": [{"type": "MeshRenderer", "mesh": "quad"}]},
    {"name": "Tower", "position": [0, 0, 99], "scale": [4, 4, 4],
     "components": [{"type": "MeshRenderer", "mesh": "cube"}]}]})");
  const backend::DrawList f = Build();
  // The moon is sqrt(300² + 400²) = 500 away, five times the far distance. The tower's centre is
  // at 99 and its half size is 2, so it spans 97 to 101 and crosses the plane.
  ASSERT_EQ(f.meshes.size(), 2u);
  const backend::DrawMesh& moon = f.meshes[0];
  EXPECT_TRUE(moon.sky);
  EXPECT_FALSE(f.meshes[1].sky) << "reaching into the far plane is still the world";
  const glm::vec4 at = InView(f, moon);
  EXPECT_LT(glm::length(glm::vec3(at)), 100) << "inside the far plane";
  EXPECT_NEAR(at.y / -at.z, 300.0f / 400, 1e-4) << "in the same direction";
  // The length of the model matrix's first column is the scale along x.
  const float size = glm::length(glm::vec3(glm::make_mat4(moon.model)[0]));
  // Size and distance must shrink together: 20 / 500 = 0.04, so a moon pulled in to a distance of
  // 90 would have to be 3.6 wide.
  EXPECT_NEAR(size / glm::length(glm::vec3(at)), 20.0f / 500, 1e-4) << "as big in the picture";
}

TEST_F(Frame, HealthBarOverItsOwnerShowsWhatIsLeft) {
  LoadText("World", kWorld);
  const backend::DrawList f = Build();
  ASSERT_EQ(f.rects.size(), 2u) << "background and filled part";
  EXPECT_NEAR(f.rects[1].width / f.rects[0].width, 0.25f, 1e-4);
  // 640 and 360 are the middle of a 1280 by 720 picture; the crate stands at x = 0, straight ahead
  // of the eye.
  EXPECT_NEAR(f.rects[0].x + f.rects[0].width / 2, 640, 0.5) << "centred over the crate";
  EXPECT_GT(f.rects[0].y, 360) << "above the middle of the picture";
}

TEST_F(Frame, AHitPointReadOutRunningLowShowsRed) {
  struct Case {
    const char* slider;
    bool red;
  };
  // The limit is a share of the range and is itself not low: 0.3 of 100 is 30, so 29 is red and 30
  // is not. The last row has a range of 1, where 0.1 is a tenth and so below 0.3.
  const Case cases[] = {
      {R"("maxValue": 100, "value": 29, "lowShare": 0.3)", true},
      {R"("maxValue": 100, "value": 30, "lowShare": 0.3)", false},
      {R"("maxValue": 100, "value": 10)", false},  // a bar that names no low share: a control, a loading bar
      {R"("maxValue": 1, "value": 0.1, "lowShare": 0.3)", true},
  };
  for (const Case& c : cases) {
    // The case's fields are pasted into the open Slider object, so each must be a bare list of
    // fields without braces.
    LoadText("Hud", std::string(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
      "children": [{"name": "Health", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 20]}, {"type": "Slider", "minValue": 0, )") +
                        c.slider + "}]}]}]}");
    const backend::DrawList f = Build();
    ASSERT_EQ(f.rects.size(), 1u) << c.slider;
    // Red means more than twice as much red as green, which leaves the exact shades free to
    // change.
    EXPECT_EQ(f.rects[0].r > 2 * f.rects[0].g, c.red) << c.slider;
  }
}

TEST_F(Frame, TheNullBackendSeesTheFrameTheEngineDraws) {
  LoadText("World", kWorld);
  // The cast is unchecked: it holds only while the fixture's engine runs on the null backend.
  auto& null = static_cast<backend::NullBackend&>(engine.backend());
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(null.lastFrame.meshes.empty()) << "headless: nothing is built";
  // From here on the backend keeps what it is given; the same call to Frame() before this left
  // lastFrame empty.
  null.keepFrames = true;
  engine.Frame(1.0 / 60);
  EXPECT_EQ(null.lastFrame.meshes.size(), 2u);
  EXPECT_TRUE(null.lastFrame.hasCamera);
}

TEST_F(Frame, WithoutACameraNoWorld) {
  LoadText("Flat", R"({"objects": [{"name": "Crate", "components": [{"type": "MeshRenderer"}]}]})");
  const backend::DrawList f = Build();
  EXPECT_FALSE(f.hasCamera);
  EXPECT_TRUE(f.meshes.empty());
}

TEST(FrameScaled, UiScalesByTheSmallerRatioToTheWindow) {
  enginetest::ScratchAssets assets;
  engine::Engine engine(enginetest::OptionsFor(assets, 1920, 1440));
  engine.scenes().AddSceneText("Ui", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
    "children": [{"name": "Label", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [10, 20], "sizeDelta": [100, 50]},
      {"type": "Image", "color": [1, 0, 0, 0.5]}, {"type": "CanvasGroup", "alpha": 0.5},
      {"type": "Text", "text": "金币", "fontSize": 30}]}]}]})");
  ASSERT_TRUE(engine.scenes().LoadNow("Ui"));
  backend::DrawList f;
  engine::BuildDrawList(engine, f);
  ASSERT_EQ(f.rects.size(), 1u);
  // 1920 / 1280 = 1.5 is smaller than 1440 / 720 = 2.
  EXPECT_FLOAT_EQ(f.rects[0].x, 15);
  EXPECT_FLOAT_EQ(f.rects[0].y, 30);
  // Sizes scale by the same 1.5 as positions: 100 becomes 150 here, and the font size of 30
  // becomes 45 below.
  EXPECT_FLOAT_EQ(f.rects[0].width, 150);
  EXPECT_FLOAT_EQ(f.rects[0].a, 0.25f) << "the group's opacity times the image's";
  ASSERT_EQ(f.texts.size(), 1u);
  EXPECT_FLOAT_EQ(f.texts[0].size, 45);
  // Holds how many rectangles come before the text: 1 puts it after the image, 0 would put it
  // underneath.
  EXPECT_EQ(f.textAfterRect[0], 1u) << "the label over its image";
}

}  // namespace
