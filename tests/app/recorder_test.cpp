// Recording play as a scenario: the text form reads back to the same input frames, and a recorded session
// replayed headless ends where the recorded one did.
#include "app/recorder.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/game.h"
#include "app/scenario.h"
#include "platform/backend/null_backend.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

namespace fs = std::filesystem;

// Checks that recorded input survives its text form, first for single frames and then for a whole
// session. Busy supplies a frame with many kinds of input for the round trip. For the session, a
// scripted player feeds frames to the game through app::RecordingBackend; the written file is then
// run by app::Scenario in a second game, and the two end states are compared.
backend::InputFrame Busy() {
  backend::InputFrame f;
  f.keysDown = {'w', 256 + 4};  // W and left shift
  f.keysUp = {'c'};
  f.mouseDeltaX = 0.1f;
  // A third has no exact float or short decimal form, so a writer that rounds would be caught by
  // the equality check.
  f.mouseDeltaY = -1.0f / 3;
  f.pointerMoved = true;
  f.pointerX = 640.25f, f.pointerY = 288;
  f.pointerDown = f.pointerHeld = true;
  f.scrollDelta = -1;
  f.axes = {{"Horizontal", 0.75f}};
  f.touches = {{2, 10, 20, 1.5f, -2, 1}};
  f.focusLost = true;
  return f;
}

TEST(Recorder, FramesReadBackExactly) {
  const backend::InputFrame f = Busy();
  const std::string text = app::FormatInputFrame(f);
  std::vector<std::string> tokens = app::Scenario::Tokenize("input " + text);
  backend::InputFrame back;
  std::string error;
  ASSERT_TRUE(app::ParseInputFrame(tokens, 1, back, error)) << error << " in " << text;
  // Formatting the parsed frame again covers every field the text carries, without comparing them
  // one by one.
  EXPECT_EQ(app::FormatInputFrame(back), text);
  EXPECT_EQ(back.keysDown, f.keysDown);
  EXPECT_EQ(back.mouseDeltaY, f.mouseDeltaY) << "floats in their round-trip form";
  ASSERT_EQ(back.touches.size(), 1u);
  EXPECT_EQ(back.touches[0].deltaY, -2);
  EXPECT_EQ(app::FormatInputFrame(backend::InputFrame{}), "") << "an empty frame has no tokens";
  // An unknown key, a missing second number, a touch with three of its six values, letters for
  // numbers and an unknown word. Each must be refused with the token quoted in the error.
  for (const char* bad : {"down:nokey", "look:1", "touch:1,2,3", "pointer:a,b", "shake"}) {
    backend::InputFrame ignored;
    EXPECT_FALSE(app::ParseInputFrame({"input", bad}, 1, ignored, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

// Hands out queued frames, then empty ones.
class ScriptedPlayer : public backend::NullBackend {
 public:
  std::deque<backend::InputFrame> frames;
  // Each poll replaces the whole frame, so a queued press lasts exactly one frame. The queue is
  // checked for being empty because front and pop_front on an empty deque are undefined.
  void PollInput(backend::InputFrame& out) override {
    out = frames.empty() ? backend::InputFrame{} : frames.front();
    if (!frames.empty()) frames.pop_front();
  }
};

class BigScriptedPlayer : public ScriptedPlayer {
 public:
  int Width() const override { return 2560; }
  int Height() const override { return 1440; }
};

// The window is twice the replay's size, so positions are halved: 1280,576 is written as 640,288.
// For the touch, the place and the movement are halved too, 100,200,10,-20 to 50,100,5,-10, while
// its first and last numbers stay.
TEST(Recorder, PositionsAreWrittenInTheReplaysPixels) {
  auto player = std::make_unique<BigScriptedPlayer>();
  backend::InputFrame press;
  press.pointerDown = press.pointerMoved = true;
  press.pointerX = 1280, press.pointerY = 576;
  press.touches = {{1, 100, 200, 10, -20, 1}};
  player->frames = {press};
  auto text = std::make_unique<std::ostringstream>();
  // The recorder takes ownership of the stream; this pointer is valid only as long as the recorder
  // lives.
  std::ostringstream* written = text.get();
  app::RecordingBackend recorder(std::move(player), std::move(text));
  backend::InputFrame live;
  recorder.PollInput(live);
  EXPECT_FLOAT_EQ(live.pointerX, 1280) << "the game sees the window's own pixels";
  // The text is read only after the recording has been finished.
  recorder.Finish();
  EXPECT_NE(written->str().find("input pointer:640,288 press touch:1,50,100,5,-10,1\n"), std::string::npos)
      << written->str();
}

bool SelectionShows(engine::Engine& engine) {
  engine::GameObject* panel = engine.FindPath("Canvas/SelectionPanel");
  return panel != nullptr && panel->activeInHierarchy();
}

// One string to compare for the scene, the frame count, the pointer and the open panel. The frame
// count makes a single lost or added frame visible.
std::string EndState(engine::Engine& engine) {
  return engine.scenes().GetActiveScene().name + " after " + std::to_string(engine.time().frameCount()) +
         " frames, pointer at " + std::to_string(engine.input().mousePosition().x) + ", selection " +
         (SelectionShows(engine) ? "shown" : "hidden");
}

TEST(Recorder, ReplayEndsWhereThePlayEnded) {
  engine::Log::SetEchoToStderr(false);
  const fs::path dir = fs::temp_directory_path() / ("dossier-recorder-test-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path record = dir / "play.txt";
  // Declared outside the block because the game, the recorder and the file stream all end with it;
  // the script is read back only after that.
  std::string recorded;
  {
    auto player = std::make_unique<ScriptedPlayer>();
    // The player and the recorder are moved into the game below, so these raw pointers are usable
    // only while the game exists.
    ScriptedPlayer* hands = player.get();
    auto file = std::make_unique<std::ofstream>(record);
    auto recording = std::make_unique<app::RecordingBackend>(std::move(player), std::move(file));
    app::RecordingBackend* recorder = recording.get();
    app::Options options;
    options.dataDir = dir / "play-data";
    options.record = record;
    std::string error;
    auto game = app::Game::Create(options, error, std::move(recording));
    ASSERT_TRUE(game) << error;
    auto& engine = game->engine();
    game->OpenStartupScene();
    for (int i = 0; i < 3000 && engine.scenes().GetActiveScene().name != "MainMenu"; ++i)
      engine.Frame(options.dt);
    ASSERT_EQ(engine.scenes().GetActiveScene().name, "MainMenu");
    // A look around, a walk, then a click on Play (at 640, 400 from the bottom), which opens the selection.
    backend::InputFrame walk;
    walk.keysDown = {'w'};
    walk.mouseDeltaX = 0.3f;
    backend::InputFrame stop;
    stop.keysUp = {'w'};
    backend::InputFrame press;
    press.pointerMoved = press.pointerDown = press.pointerHeld = true;
    press.pointerX = 640, press.pointerY = 400;
    backend::InputFrame release = press;
    release.pointerDown = release.pointerHeld = false;
    release.pointerUp = true;
    // Six frames, one for each poll. The two empty ones in the middle must come out as "frames 2"
    // between the key going down and coming up.
    hands->frames = {walk, {}, {}, stop, press, release};
    for (int i = 0; i < 600 && !SelectionShows(engine); ++i) engine.Frame(options.dt);
    ASSERT_TRUE(SelectionShows(engine)) << "the click was the UI's";
    // Idle frames after the last input have to be recorded as well, or the replay would end 20
    // frames early.
    for (int i = 0; i < 20; ++i) engine.Frame(options.dt);
    recorder->Finish();
    recorded = EndState(engine);
  }
  std::ifstream script(record);
  std::stringstream text;
  text << script.rdbuf();
  EXPECT_NE(text.str().find("input down:w look:0.3,0\nframes 2\ninput up:w\ninput pointer:640,400 press\n"),
            std::string::npos)
      << text.str();

  app::Options options;
  // A folder of its own, so that nothing the first game saved can change the replay.
  options.dataDir = dir / "replay-data";
  options.headless = true;
  options.script = record.string();
  std::string error;
  auto game = app::Game::Create(options, error);
  ASSERT_TRUE(game) << error;
  std::ostringstream out, err;
  // The replay uses the same default frame time as the recorded game. The startup scene is not
  // opened here; the scenario gets the game's hooks instead.
  app::Scenario replay(game->engine(), options.dt, game->hooks(), out);
  std::ifstream again(record);
  ASSERT_TRUE(replay.Run(again, record.string(), err)) << err.str();
  EXPECT_EQ(EndState(game->engine()), recorded);
  // Ends the game before its data folder is deleted.
  game.reset();
  fs::remove_all(dir);
}

}  // namespace
