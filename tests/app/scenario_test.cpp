// The scenario driver against fixture scenes: what it prints and how it fails.
#include "app/scenario.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/text.h"

namespace {

// Runs small scripts through app::Scenario against a fixture scene and compares the printed text
// or the error. Counter is the component the scripts act on; its fields and operations are reached
// by the names the Harness registers. RunScript makes a new Scenario for each script on the
// harness's one engine, so scene and component state carry over between scripts of the same
// harness. Tests that need a clean start for each case build a Harness inside their loop.
class Counter : public engine::Component {
 public:
  int clicks = 0;
  float speed = 1.5f;
  std::string label = "a";
  engine::Handle<engine::GameObject> aim;
  void Click() { ++clicks; }
  void Add(int n) { clicks += n; }
  // The float is cut to a whole number: with clicks at 1, the arguments 2 and 3.5 add 2 + 3 and
  // return 6. Three parameter types in one call exercise the conversion of each argument.
  int AddBoth(int a, float b, const std::string& note) {
    clicks += a + static_cast<int>(b);
    label = note;
    return clicks;
  }
  bool IsAbove(int n) const { return clicks > n; }
  void Aim(engine::GameObject* at) { aim = at; }
  // An empty handle gives a null pointer, which the script prints as "null".
  engine::Text* LabelOf(engine::Handle<engine::Text> text) { return text.get(); }
};

// The children stand for the ways a tap can go: Play works, Locked is not interactable, Hidden is
// inactive and Label has no Button. Twin holds a second Text, which makes "Text.text" ambiguous,
// while the single Counter keeps "Counter.x" unique. Play's click arrives at Counter.Click through
// the registered name.
constexpr const char* kScene = R"({"objects": [
  {"name": "Menu", "components": [{"type": "Counter"}],
   "children": [
     {"name": "Play", "components": [{"type": "Button", "onClick": [{"target": "Menu", "call": "Counter.Click"}]}]},
     {"name": "Locked", "components": [{"type": "Button", "interactable": false}]},
     {"name": "Hidden", "active": false, "components": [{"type": "Button"}]},
     {"name": "Volume", "components": [{"type": "Slider"}]},
     {"name": "Label", "components": [{"type": "Text", "text": "hi"}]}
   ]},
  {"name": "Twin", "components": [{"type": "Text"}]}
]})";

// A fresh engine with the fixture scenes for every script.
class Harness {
 public:
  // Menu is added first because the startup hook loads scene 0. Other is in the build but is not
  // opened at startup, so waiting for it can run out of frames.
  Harness() {
    engine::Log::SetEchoToStderr(false);
    engine.registry()
        .Register<Counter>("Counter")
        .Field("clicks", &Counter::clicks)
        .Field("speed", &Counter::speed)
        .Field("label", &Counter::label)
        .Operation("Click", &Counter::Click)
        .Operation("Add", &Counter::Add)
        .Field("aim", &Counter::aim)
        .Operation("AddBoth", &Counter::AddBoth)
        .Operation("IsAbove", &Counter::IsAbove)
        .Operation("Aim", &Counter::Aim)
        .Operation("LabelOf", &Counter::LabelOf);
    engine.scenes().AddSceneText("Menu", kScene);
    engine.scenes().AddSceneText("Other", R"({"objects": []})");
    hooks.openStartupScene = [](engine::Engine& e) { e.scenes().LoadScene(0); };
  }

  // Runs the script; returns standard output, with the first error in `error`.
  std::string RunScript(const std::string& script, std::string* error = nullptr) {
    std::ostringstream out, err;
    std::istringstream in(script);
    // Only the driver is new here; the engine keeps its scene and values from the previous script.
    app::Scenario scenario(engine, 1.0 / 60, hooks, out);
    bool ok = scenario.Run(in, "t.txt", err);
    if (error != nullptr) *error = err.str();
    // Success and an empty error text must go together: a failure without a reason, or a reason
    // without a failure, fails the test.
    EXPECT_EQ(ok, err.str().empty());
    return out.str();
  }

  engine::Engine engine;
  app::ScenarioHooks hooks;
};

// Gives each test its own harness, with the helper and the engine as direct members.
class ScenarioTest : public ::testing::Test, public Harness {};

TEST_F(ScenarioTest, PrintsWhatItIsAsked) {
  // One tap and Add 4 make 5 clicks; the three repeated taps at the end make 8. The label needs
  // its quotes to arrive as one argument, and they are not printed back.
  std::string out = RunScript(
      "frames 1  # the scene opens\n"
      "tap Menu/Play\n"
      "call Counter.Add 4\n"
      "set Counter.speed 2.7\n"
      "set Counter.label \"two words\"\n"
      "print Counter.clicks\nprint Counter.speed\nprint Counter.label\n"
      "slide Menu/Volume 0.25\n"
      "print active Menu/Hidden\nprint text Menu/Label\nprint scene\nprint timescale\nprint pref nothing\n"
      "repeat 3 tap Menu/Play\nprint Counter.clicks\n");
  EXPECT_EQ(
      out,
      "Counter.clicks = 5\nCounter.speed = 2.7\nCounter.label = two words\n"
      "active Menu/Hidden false\ntext Menu/Label = \"hi\"\nscene Menu\ntimescale 1\npref nothing absent\n"
      "Counter.clicks = 8\n");
}

TEST_F(ScenarioTest, CallsTakeEveryArgumentAndPrintWhatTheyReturn) {
  struct Case {
    const char* call;
    const char* printed;  // empty: the call prints nothing
  };
  // The rows depend on their order. The first click gives 1 and AddBoth raises it to 6, which is
  // then not above 6 but above 5. Aim stores an object that the following print reads back, first
  // Menu/Hidden and then null.
  const Case cases[] = {
      {"call Counter.Click", ""},
      {"call Counter.AddBoth 2 3.5 \"two words\"", "Counter.AddBoth = 6\n"},
      {"print Counter.label", "Counter.label = two words\n"},
      {"call Counter.IsAbove 6", "Counter.IsAbove = false\n"},
      {"call Counter.IsAbove 5", "Counter.IsAbove = true\n"},
      {"call Counter.Aim Menu/Hidden", ""},
      {"print Counter.aim", "Counter.aim = Menu/Hidden\n"},
      {"call Counter.Aim null", ""},
      {"print Counter.aim", "Counter.aim = null\n"},
      {"call Counter.LabelOf Menu/Label", "Counter.LabelOf = Menu/Label\n"},
      {"call Counter.LabelOf null", "Counter.LabelOf = null\n"},
  };
  // The startup scene is in place only after a frame; the scripts below then go on in that same
  // scene.
  RunScript("frames 1\n");
  for (const Case& c : cases) EXPECT_EQ(RunScript(std::string(c.call) + "\n"), c.printed) << c.call;
}

TEST(ScenarioErrors, FailWithFileLineAndReason) {
  struct Case {
    std::string script;
    std::string error;
  };
  // Lines count from 1. Most scripts begin with "frames 1" because no component exists before the
  // first frame, as "call Counter.Click" on its own shows. Errors about arguments include the
  // operation's parameter types, so the message also tells how to call it.
  const Case cases[] = {
      {"bogus\n", "t.txt:1: unknown command 'bogus'"},
      {"frames\n", "t.txt:1: usage: frames N"},
      {"frames x\n", "t.txt:1: N must be a whole number, not 'x'"},
      {"frames 1\ntap Menu/Nope\n", "t.txt:2: no object at Menu/Nope"},
      {"frames 1\ntap Menu/Locked\n", "t.txt:2: Menu/Locked is not interactable"},
      {"frames 1\ntap Menu/Hidden\n", "t.txt:2: Menu/Hidden is not active"},
      {"frames 1\ntap Menu/Label\n", "t.txt:2: Menu/Label has no Button"},
      {"frames 1\ncall Counter.Nope\n", "t.txt:2: Counter has no operation Nope"},
      {"frames 1\ncall Counter.Add\n", "t.txt:2: Counter.Add(int): takes 1 argument, not 0"},
      {"frames 1\ncall Counter.Add x\n", "t.txt:2: Counter.Add(int): 'x' is not a 32-bit integer"},
      {"frames 1\ncall Counter.Click 1\n", "t.txt:2: Counter.Click(): takes no argument"},
      {"frames 1\ncall Counter.AddBoth 1 2\n",
       "t.txt:2: Counter.AddBoth(int, float, text): takes 3 arguments, not 2"},
      {"frames 1\ncall Counter.Aim Menu/Nope\n", "t.txt:2: Counter.Aim(object): no object at Menu/Nope"},
      {"frames 1\ncall Counter.LabelOf Menu/Play\n",
       "t.txt:2: Counter.LabelOf(component): Menu/Play has no such component"},
      {"frames 1\ncall Nobody.Click\n", "t.txt:2: unknown type Nobody"},
      {"call Counter.Click\n", "t.txt:1: no Counter in the loaded scenes"},
      {"frames 1\nprint Text.text\n", "t.txt:2: 2 components of type Text: ambiguous"},
      {"frames 1\nset Counter.nope 1\n", "t.txt:2: Counter has no field nope"},
      {"frames 1\nset Counter.speed fast\n", "t.txt:2: Counter.speed: 'fast' is not a number"},
      {"key NoSuchKey\n", "t.txt:1: unknown key NoSuchKey"},
      {"until-scene Other 5\n", "t.txt:1: scene Other not active after 5 frames (active: Menu)"},
      {"load-scene Nowhere\n", "t.txt:1: scene Nowhere is not in the build"},
      {"print \"open\n", "t.txt:1: unterminated quote"},
      {"kill-npcs player\n", "t.txt:1: kill-npcs is not available: this build has no NPCs"},
      {"print host\n", "t.txt:1: print host is not available: no host activity runs (use --host jvm)"},
      {"pref-from-file save /no/such/file\n", "t.txt:1: cannot read /no/such/file"},
  };
  for (const auto& c : cases) {
    // A new harness per case, since a script that fails on its second line has already opened the
    // scene.
    Harness fresh;
    std::string error;
    fresh.RunScript(c.script, &error);
    EXPECT_EQ(error, c.error + "\n") << c.script;
  }
}

TEST_F(ScenarioTest, StopsAtTheFirstFailure) {
  // The unknown command stands between two valid ones: the output of the first is kept, and the
  // last prints nothing.
  std::string error;
  std::string out = RunScript("print timescale\nbogus\nprint scene\n", &error);
  EXPECT_EQ(out, "timescale 1\n") << "nothing after the failing line runs";
}

TEST_F(ScenarioTest, HostMessagesArriveAtTheNextFrame) {
  class Receiver : public engine::Component {
   public:
    std::string got;
    // Appends with a separator, so the field shows how many messages came and in which order.
    void Receive(std::string text) { got += text + ";"; }
  };
  engine.registry()
      .Register<Receiver>("Receiver")
      .Field("got", &Receiver::got)
      .Message("Receive", &Receiver::Receive);
  engine.scenes().AddSceneText("Host",
                               R"({"objects": [{"name": "Sink", "components": [{"type": "Receiver"}]}]})");
  // The first print follows the host command directly and is still empty, because the message
  // waits for the next frame. After the later frames both texts are there in the order they were
  // sent.
  std::string out = RunScript(
      "load-scene Host\nframes 1\nhost Sink Receive one\nprint Receiver.got\nframes 1\n"
      "host Sink Receive \"two words\"\nframes 1\nprint Receiver.got\n");
  EXPECT_EQ(out, "Receiver.got = \nReceiver.got = one;two words;\n");

  // With a running host the command is that host's to send (the desktop host: through its native entry).
  std::vector<std::string> viaHost;
  // Once set, the hook replaces the direct delivery. It records the call and adds "host:" to the
  // text, so the printed field shows which way the message went. It holds references to viaHost
  // and the engine, which both must exist while scripts run.
  hooks.sendHostMessage = [&](const std::string& object, const std::string& method, const std::string& text) {
    viaHost.push_back(object + "." + method + " " + text);
    engine.SendMessage(object, method, "host:" + text);
  };
  // Loading the scene again creates a new Receiver, so the earlier "one;two words;" is gone from
  // the field.
  EXPECT_EQ(RunScript("load-scene Host\nframes 1\nhost Sink Receive three\nframes 1\nprint Receiver.got\n"),
            "Receiver.got = host:three;\n");
  EXPECT_EQ(viaHost, std::vector<std::string>{"Sink.Receive three"});
}

TEST(ScenarioTokenize, QuotesGroupAndEscape) {
  EXPECT_EQ(app::Scenario::Tokenize(R"(set A.b "x y" z)"),
            (std::vector<std::string>{"set", "A.b", "x y", "z"}));
  // A quote after a backslash belongs to the text, and an empty pair of quotes still yields a
  // token, the empty one.
  EXPECT_EQ(app::Scenario::Tokenize(R"(a "q\"t" "")"), (std::vector<std::string>{"a", "q\"t", ""}));
  EXPECT_EQ(app::Scenario::Tokenize("  \t "), std::vector<std::string>{});
  // The comment swallows the rest of the line, including its lone quote, so no quote is left open.
  // The '#' also ends the token it touches, leaving "b".
  EXPECT_EQ(app::Scenario::Tokenize(R"(a "#in" b#out "c)"), (std::vector<std::string>{"a", "#in", "b"}))
      << "'#' outside quotes starts a comment, wherever it stands";
}

TEST_F(ScenarioTest, CommentsStartOnlyOutsideQuotesEscapesIncluded) {
  // The escaped quote does not close the string, so the first '#' is part of the key and only the
  // second starts a comment.
  EXPECT_EQ(RunScript(R"(print pref "a\"#b" # the key holds a quote and a hash)"
                      "\n"),
            "pref a\"#b absent\n");
}

TEST_F(ScenarioTest, NestedRepeatsRunWithoutRecursing) {
  std::string nested;
  // With 50000 levels, a driver that called itself for each repeat would need as many stack
  // frames. The product 1 * ... * 1 * 3 still runs the tap just three times.
  for (int i = 0; i < 50000; ++i) nested += "repeat 1 ";
  EXPECT_EQ(RunScript("frames 1\n" + nested + "repeat 3 tap Menu/Play\nprint Counter.clicks\n"),
            "Counter.clicks = 3\n");
  struct Case {
    std::string script;
    std::string error;
  };
  std::string doubling;
  // Doubling 50000 times goes far past 2^63 - 1, the largest count allowed.
  for (int i = 0; i < 50000; ++i) doubling += "repeat 2 ";
  // The total must be checked before anything runs, or the doubled line would never end. A leading
  // "repeat 0" makes the total 0, so the same doubling is accepted and runs nothing. The first and
  // last rows show that a missing command and a bad N are still found behind 50000 valid repeats.
  const Case cases[] = {
      {nested + "\n", "t.txt:1: usage: repeat N COMMAND..."},
      {"frames 1\n" + doubling + "frames 1\n",
       "t.txt:2: nested repeats run more than 9223372036854775807 times"},
      {"repeat 0 " + doubling + "frames 1\n", ""},
      {nested + "repeat x frames 1\n", "t.txt:1: N must be a whole number, not 'x'"},
  };
  for (const auto& c : cases) {
    Harness fresh;
    std::string error;
    fresh.RunScript(c.script, &error);
    // Only the first 40 characters name the case, as these scripts are about 450000 characters
    // long.
    EXPECT_EQ(error, c.error.empty() ? "" : c.error + "\n") << c.script.substr(0, 40);
  }
}

}  // namespace
