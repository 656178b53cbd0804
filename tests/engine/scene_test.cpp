// Scenes as data: survival across scene changes, self-destroying duplicates, look-ups, references by path,
// prefabs with overrides, broken files reported instead of crashing, and immediate and asynchronous loads.
#include <chrono>
#include <thread>

#include "platform/engine/field_traits.h"
#include "tests/engine/engine_fixture.h"

namespace {

using enginetest::Probe;

// Loads scenes from JSON text and checks which objects live, what their fields hold and what is
// logged. Component types must be registered before a scene names them, which the fixture's
// constructor does. LoadText and LoadNow load at once, LoadScene waits for the next Frame() and
// LoadSceneAsync needs several, so the tests differ mainly in how many frames they run before
// looking. Lifecycle events are read from the journal and loading problems from the log; both are
// emptied by taking them, so tests clear them before the part they check.
class Counter : public engine::Component {
 public:
  int value = 0;
};

// Has one field for each kind of value the scenes set: object and component references, integer,
// float, flag, text and vector. The two InAwake members are not registered, so only Awake writes
// them.
class Holder : public engine::Component {
 public:
  engine::Handle<engine::GameObject> target;
  engine::Handle<engine::GameObject> self;
  engine::Handle<Counter> counter;
  int count = 0;
  float ratio = 0;
  bool flag = false;
  std::string label;
  engine::Vec3 offset{0, 0, 0};
  int countInAwake = -1;
  engine::Vec3 positionInAwake{-1, -1, -1};
  // Copies values at the moment of waking, so a test can tell a field set before Awake from one
  // set afterwards. A countInAwake of -1 means Awake has not run.
  void Awake() override {
    countInAwake = count;
    positionInAwake = transform().position();
  }
};

// A persistent singleton: the first one survives scene changes, later ones destroy themselves in Awake.
class Keeper : public Probe {
 public:
  // Static, so it outlasts a single test's engine; the fixture clears it before each test.
  static inline engine::Handle<Keeper> Instance;
  void Awake() override {
    if (Instance && Instance.get() != this) {
      Note("duplicate");
      // Destruction is not immediate: the duplicate is still enabled before it goes. The return
      // below keeps it from taking over Instance and from being marked as a survivor.
      engine().Destroy(gameObject());
      return;
    }
    Instance = this;
    engine().DontDestroyOnLoad(gameObject());
    Note("Awake");
  }
};

// On its way out it destroys another object and leaves debris behind, as effects on death do.
class Messy : public engine::Component {
 public:
  engine::Handle<engine::GameObject> other;
  void OnDestroy() override {
    // The other object may already be gone, as the test links these objects in a ring, so the
    // handle is tested first.
    if (other) engine().Destroy(*other);
    engine().CreateGameObject("Debris");
  }
};

// Survives scene changes and asks for one asynchronously in a given frame, sampling it every frame.
class Loader : public engine::Component {
 public:
  // Frame 1 passes without a request, which shows that sampling starts with the operation and not
  // with the component.
  long requestFrame = 2;
  std::shared_ptr<engine::AsyncOperation> operation;
  std::vector<std::string> samples;
  long resumedAt = -1;

  // Without this the loader would be destroyed along with scene A, and the samples would end
  // before the new scene is active.
  void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
  void Update() override {
    // The frame count equals requestFrame just once, so a single load is requested.
    if (engine().time().frameCount() != requestFrame) return;
    operation = engine().scenes().LoadSceneAsync("B");
    StartCoroutine(AwaitLoad(operation));
  }
  void LateUpdate() override {
    // Runs after Update, so the requesting frame is already sampled; in earlier frames there is no
    // operation yet.
    if (!operation) return;
    // Gives lines such as "3: 0.9 loading A": frame, progress, state and the scene active at that
    // moment.
    samples.push_back(
        std::to_string(engine().time().frameCount()) + ": " + engine::FloatText(operation->progress()) +
        (operation->isDone() ? " done " : " loading ") + engine().scenes().GetActiveScene().name);
  }

 private:
  // Takes the pointer by value, so the waiting coroutine holds its own share of the operation.
  engine::Routine AwaitLoad(std::shared_ptr<engine::AsyncOperation> op) {
    co_await op;
    resumedAt = engine().time().frameCount();
  }
};

class Scenes : public enginetest::EngineTest {
 protected:
  // The names given here are the ones the JSON uses for "type" and for fields. A member left out
  // cannot be set from a scene: naming it there is reported as an unknown field.
  Scenes() {
    auto& registry = engine.registry();
    registry.Register<Counter>("Counter").Field("value", &Counter::value);
    registry.Register<Holder>("Holder")
        .Field("target", &Holder::target)
        .Field("self", &Holder::self)
        .Field("counter", &Holder::counter)
        .Field("count", &Holder::count)
        .Field("ratio", &Holder::ratio)
        .Field("flag", &Holder::flag)
        .Field("label", &Holder::label)
        .Field("offset", &Holder::offset);
    registry.Register<Keeper>("Keeper");
    registry.Register<Messy>("Messy").Field("other", &Messy::other);
    registry.Register<Loader>("Loader");
    // A handle left from an earlier test would make this test's first Keeper depend on what ran
    // before.
    Keeper::Instance = nullptr;
  }

  std::vector<std::string> Problems() const { return engine.scenes().lastProblems(); }
};

// Keeps the journal's order. It matches plain prefixes, so "Go" also picks up lines of GoKid,
// while "Stay.On" leaves out the survivor's other events such as updates.
std::vector<std::string> Only(const std::vector<std::string>& journal, std::string_view prefix) {
  std::vector<std::string> out;
  for (const auto& line : journal) {
    if (line.starts_with(prefix)) out.push_back(line);
  }
  return out;
}

TEST_F(Scenes, SurvivorsStayAndTheRestIsDestroyed) {
  LoadText("A", R"({"objects": [
      {"name": "Stay", "components": [{"type": "Probe"}], "children": [{"name": "Kid"}]},
      {"name": "Go", "components": [{"type": "Probe"}],
       "children": [{"name": "GoKid", "components": [{"type": "Probe"}]}]}]})");
  engine.DontDestroyOnLoad(*At("Stay/Kid"));  // marks the whole tree
  engine.scenes().AddSceneText("B", R"({"objects": [{"name": "New", "components": [{"type": "Probe"}]}]})");
  // Throws away the events of loading A, so the journal below holds the scene change alone.
  enginetest::TakeJournal();
  engine.scenes().LoadScene("B");
  EXPECT_NE(At("Go"), nullptr) << "an immediate load takes effect at the next frame";
  EXPECT_EQ(engine.scenes().GetActiveScene().name, "A");
  engine.Frame(0.02);
  auto journal = enginetest::TakeJournal();
  // The order matters: a child is disabled and destroyed before its parent, and OnDisable comes
  // before OnDestroy.
  EXPECT_EQ(Only(journal, "Go"),
            (std::vector<std::string>{"GoKid.OnDisable", "GoKid.OnDestroy", "Go.OnDisable", "Go.OnDestroy"}))
      << "scene objects are destroyed, children with them";
  EXPECT_EQ(Only(journal, "Stay.On"), std::vector<std::string>{}) << "the survivor is untouched";
  EXPECT_EQ(Only(journal, "New.A"), std::vector<std::string>{"New.Awake"});
  ASSERT_NE(At("Stay/Kid"), nullptr);
  EXPECT_TRUE(At("Stay")->survivesSceneChanges());
  EXPECT_EQ(At("Go"), nullptr);
  EXPECT_EQ(engine.scenes().GetActiveScene().name, "B");
  // Scenes are numbered in the order they were added: A is 0 and B is 1.
  EXPECT_EQ(engine.scenes().GetActiveScene().buildIndex, 1);
}

TEST_F(Scenes, PersistentSingletonDestroysLaterDuplicates) {
  engine.scenes().AddSceneText("A",
                               R"({"objects": [{"name": "KeeperA", "components": [{"type": "Keeper"}]}]})");
  engine.scenes().AddSceneText("B",
                               R"({"objects": [{"name": "KeeperB", "components": [{"type": "Keeper"}]}]})");
  engine.scenes().LoadScene("A");
  // The first frame brings the scene in; the second gives its objects a chance to start and
  // update, so the missing events of the duplicate below mean something.
  Frames(2, 0.02);
  engine.scenes().LoadScene("B");
  Frames(2, 0.02);
  auto journal = enginetest::TakeJournal();
  EXPECT_EQ(Only(journal, "KeeperB"), (std::vector<std::string>{"KeeperB.duplicate", "KeeperB.OnEnable",
                                                                "KeeperB.OnDisable", "KeeperB.OnDestroy"}))
      << "the duplicate never starts or updates" << enginetest::Joined(journal);
  // One OnEnable and no OnDisable: the survivor was not switched off and on again during the
  // change.
  EXPECT_EQ(Only(journal, "KeeperA.On"), std::vector<std::string>{"KeeperA.OnEnable"});
  EXPECT_EQ(Keeper::Instance.get(), ComponentAt<Keeper>("KeeperA"));
  EXPECT_EQ(At("KeeperB"), nullptr);
  engine.scenes().LoadScene("A");
  // One frame is enough, since the new KeeperA destroys itself in Awake and is removed at the end
  // of that same frame.
  Frames(1, 0.02);
  EXPECT_EQ(engine.RootObjects().size(), 1u) << "back in A: still only the first one";
}

TEST_F(Scenes, LookUpsSeeWhatTheyShould) {
  LoadText("Find", R"({"objects": [
      {"name": "Root", "children": [
         {"name": "Shown", "tag": "Player"},
         {"name": "Hidden", "active": false, "children": [{"name": "Deep"}]}]},
      {"name": "Off", "active": false, "tag": "Player", "children": [{"name": "Inner"}]}]})");
  // Path finds inactive objects as well; ActivePath is the same call told to leave them out. Find
  // takes a bare name or a path, and like Tag it sees active objects only.
  enum class Kind { Path, ActivePath, Find, Tag };
  struct Case {
    Kind kind;
    const char* query;
    const char* expected;  // the found object's path, or null
  };
  // An object counts as inactive when any ancestor is: Deep and Inner are not switched off
  // themselves, yet only the plain path look-up finds them. The tag look-up must pass over Off,
  // which also carries the Player tag, and return Shown.
  const Case cases[] = {
      {Kind::Path, "Root/Hidden", "Root/Hidden"},
      {Kind::Path, "Root/Hidden/Deep", "Root/Hidden/Deep"},
      {Kind::Path, "Off/Inner", "Off/Inner"},
      {Kind::Path, "Off", "Off"},
      {Kind::Path, "Root/Nope", nullptr},
      {Kind::Path, "Nope", nullptr},
      {Kind::ActivePath, "Root/Shown", "Root/Shown"},
      {Kind::ActivePath, "Root/Hidden", nullptr},
      {Kind::ActivePath, "Off/Inner", nullptr},
      {Kind::Find, "Shown", "Root/Shown"},
      {Kind::Find, "Root/Shown", "Root/Shown"},
      {Kind::Find, "Hidden", nullptr},
      {Kind::Find, "Deep", nullptr},
      {Kind::Find, "Root/Hidden/Deep", nullptr},
      {Kind::Find, "Off", nullptr},
      {Kind::Tag, "Player", "Root/Shown"},
      {Kind::Tag, "Enemy", nullptr},
  };
  for (const auto& c : cases) {
    engine::GameObject* found = nullptr;
    switch (c.kind) {
      case Kind::Path:
        found = engine.FindPath(c.query);
        break;
      case Kind::ActivePath:
        found = engine.FindPath(c.query, false);
        break;
      case Kind::Find:
        found = engine.Find(c.query);
        break;
      case Kind::Tag:
        found = engine.FindWithTag(c.query);
        break;
    }
    // A missing object is compared as the text "null", so a mismatch prints the path that was
    // found.
    EXPECT_EQ(found ? found->path() : "null", c.expected ? c.expected : "null")
        << "kind " << static_cast<int>(c.kind) << " query " << c.query;
  }
  EXPECT_EQ(engine.FindGameObjectsWithTag("Player").size(), 1u) << "the inactive one is not seen";
}

TEST_F(Scenes, ReferencesResolveAfterEveryObjectExists) {
  // User stands before Later in the file, so its references name objects that do not exist yet
  // when User is read. "target" and "counter" both hold plain paths; the type of the field decides
  // whether the object or its component is wanted.
  LoadText("Refs", R"({"objects": [
      {"name": "User", "components": [{"type": "Holder", "target": "Later/Child", "counter": "Later",
        "self": "User", "count": 3, "ratio": 0.5, "flag": true, "label": "你好", "offset": [1, 2, 3]}]},
      {"name": "Later", "active": false, "components": [{"type": "Counter", "value": 8}],
       "children": [{"name": "Child"}]}]})");
  // Checked first, because a reference that failed to resolve would be named here.
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  auto* holder = ComponentAt<Holder>("User");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->target.get(), At("Later/Child")) << "a forward reference into an inactive tree";
  EXPECT_EQ(holder->counter.get(), ComponentAt<Counter>("Later")) << "a component reference";
  EXPECT_EQ(holder->self.get(), At("User"));
  EXPECT_EQ(holder->counter->value, 8);
  EXPECT_EQ(holder->count, 3);
  // The default is 0 and the mark for not woken is -1, so 3 can only come from the scene's field
  // arriving in time.
  EXPECT_EQ(holder->countInAwake, 3) << "fields are set before Awake";
  EXPECT_EQ(holder->ratio, 0.5f);
  EXPECT_TRUE(holder->flag);
  EXPECT_EQ(holder->label, "你好");
  EXPECT_EQ(holder->offset, engine::Vec3(1, 2, 3));
}

TEST_F(Scenes, PrefabInstancesWithOverrides) {
  // Names objects in three ways: the root by its own name, a child relative to the root, and a
  // child by a path that starts at the root. Each must stay within the instance.
  assets.Write("prefabs/crate.json", R"({"name": "Crate", "tag": "Loot",
      "components": [{"type": "Holder", "count": 1, "self": "Crate", "target": "Lid", "counter": "Crate/Lid"}],
      "children": [{"name": "Lid", "components": [{"type": "Counter", "value": 5}]}]})");
  // The second instance renames its root, which puts the prefab's inner paths to the test: "Crate"
  // inside it must mean Crate2, although the scene also holds a real Crate. An override without
  // "object" applies to the root, one with it to the named child.
  LoadText("Store", R"({"objects": [
      {"prefab": "prefabs/crate.json"},
      {"prefab": "prefabs/crate.json", "name": "Crate2", "position": [1, 2, 3],
       "overrides": [{"type": "Holder", "count": 7}, {"object": "Lid", "type": "Counter", "value": 9}]},
      {"name": "User", "components": [{"type": "Holder", "target": "Crate2/Lid"}]}]})");
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  struct Case {
    const char* root;
    int count, lidValue;
  };
  // The first row has the prefab's own values, which also shows that the overrides of Crate2 did
  // not change the prefab for others.
  for (const Case& c : {Case{"Crate", 1, 5}, Case{"Crate2", 7, 9}}) {
    engine::GameObject* root = At(c.root);
    ASSERT_NE(root, nullptr) << c.root;
    auto* holder = root->GetComponent<Holder>();
    ASSERT_NE(holder, nullptr) << c.root;
    EXPECT_EQ(root->tag(), "Loot") << c.root;
    EXPECT_EQ(holder->count, c.count) << c.root;
    EXPECT_EQ(holder->countInAwake, c.count) << c.root << ": overrides are in place before Awake";
    EXPECT_EQ(holder->target.get(), At(std::string(c.root) + "/Lid")) << c.root << ": its own child";
    EXPECT_EQ(holder->self.get(), root) << c.root << ": its own root, whatever the instance is called";
    EXPECT_EQ(holder->counter.get(), ComponentAt<Counter>(std::string(c.root) + "/Lid"))
        << c.root << ": a path from the prefab's root names its own child";
    EXPECT_EQ(ComponentAt<Counter>(std::string(c.root) + "/Lid")->value, c.lidValue) << c.root;
  }
  // The position stands in the instance entry itself and not among the overrides.
  EXPECT_EQ(At("Crate2")->transform().localPosition, engine::Vec3(1, 2, 3));
  EXPECT_EQ(ComponentAt<Holder>("User")->target.get(), At("Crate2/Lid")) << "the scene sees into instances";

  // Instantiated without a scene load, so references are resolved and Awake is run within the
  // call; no frame passes before the checks.
  engine::GameObject* spawned =
      engine.Instantiate("prefabs/crate.json", engine::Vec3(0, 5, 0), engine::Quat());
  ASSERT_NE(spawned, nullptr);
  // The scene's Crate has the same name, so the checks below would mean little if that object had
  // been returned.
  ASSERT_NE(spawned, At("Crate"));
  auto* holder = spawned->GetComponent<Holder>();
  EXPECT_EQ(holder->self.get(), spawned) << "at run time too, its own root rather than the scene's Crate";
  // Goes through the transform instead of a path look-up, which could find the Lid of the scene's
  // own Crate.
  EXPECT_EQ(holder->target.get(), &spawned->transform().GetChild(0)->gameObject());
  EXPECT_EQ(holder->countInAwake, 1) << "woken at once";
  EXPECT_EQ(holder->positionInAwake, engine::Vec3(0, 5, 0)) << "placed before it wakes";
  EXPECT_EQ(spawned->transform().position(), engine::Vec3(0, 5, 0));

  // Empties the log, so the line looked for below can only come from the failed call.
  enginetest::TakeLogLines();
  EXPECT_EQ(engine.Instantiate("prefabs/nope.json"), nullptr);
  auto lines = enginetest::TakeLogLines();
  EXPECT_TRUE(enginetest::AnyContains(lines, "prefab prefabs/nope.json not found"))
      << enginetest::Joined(lines);
}

TEST_F(Scenes, InstanceActivatingAnInactivePrefabWakesWithItsFields) {
  assets.Write("prefabs/sleeper.json",
               R"({"name": "Sleeper", "active": false, "components": [{"type": "Holder", "count": 4}]})");
  // The prefab is inactive and the first instance switches it on. Waking it before its fields were
  // set would leave countInAwake at 0; the second instance keeps the prefab's setting and stays at
  // -1.
  LoadText("Wake", R"({"objects": [{"prefab": "prefabs/sleeper.json", "active": true},
                                   {"prefab": "prefabs/sleeper.json", "name": "StillAsleep"}]})");
  EXPECT_EQ(Problems(), std::vector<std::string>{});
  auto* awake = ComponentAt<Holder>("Sleeper");
  ASSERT_NE(awake, nullptr);
  EXPECT_TRUE(At("Sleeper")->activeInHierarchy());
  EXPECT_EQ(awake->countInAwake, 4) << "Awake ran after the fields were set";
  EXPECT_EQ(ComponentAt<Holder>("StillAsleep")->countInAwake, -1) << "the inactive instance has not woken";
}

TEST_F(Scenes, BrokenFilesAreReportedAndTheRestLoads) {
  struct Case {
    const char* name;
    const char* objects;  // joined after a good object
    const char* problem;  // a log line holds this
  };
  // Each row breaks one thing in an otherwise valid scene. The expected text names the file and,
  // where it is known, the object and the field; an object whose name is unusable is reported as
  // GameObject.
  const Case cases[] = {
      {"unknown component type", R"({"name": "A", "components": [{"type": "Nope"}]})",
       "Broken.json: A: unknown component type Nope"},
      {"component without type", R"({"name": "A", "components": [{"value": 1}]})",
       R"(Broken.json: A: a component entry needs a "type")"},
      {"unknown field", R"({"name": "A", "components": [{"type": "Holder", "zzz": 1}]})",
       "Broken.json: A: Holder has no field zzz"},
      {"missing reference", R"({"name": "A", "components": [{"type": "Holder", "target": "A/B"}]})",
       "Broken.json: A/B not found for Holder.target"},
      {"reference without the component",
       R"({"name": "A", "components": [{"type": "Holder", "counter": "Good"}]})",
       "Broken.json: A: Holder.counter: Good has no such component"},
      {"text for an integer", R"({"name": "A", "components": [{"type": "Holder", "count": "three"}]})",
       "Broken.json: A: Holder.count: expected an integer"},
      {"number for a reference", R"({"name": "A", "components": [{"type": "Holder", "target": 5}]})",
       "Broken.json: A: Holder.target: expected an object path"},
      {"two numbers for a vector", R"({"name": "A", "components": [{"type": "Holder", "offset": [1, 2]}]})",
       "Broken.json: A: Holder.offset: expected 3 numbers"},
      {"short position", R"({"name": "A", "position": [1, 2]})",
       "Broken.json: A: transform: expected 3 numbers"},
      {"number for a tag", R"({"name": "A", "tag": 5})", "Broken.json: A: bad object header"},
      {"number for a name", R"({"name": 5})", "Broken.json: GameObject: the object name must be a text"},
      {"missing prefab", R"({"prefab": "prefabs/gone.json"})", "prefab prefabs/gone.json not found"},
      {"an object that is a number", R"(7)", "an object entry is not a JSON object"},
      {"an override that is a number", R"({"prefab": "prefabs/box.json", "overrides": [5]})",
       "Broken.json: Box: bad override"},
      {"an override naming its object by number",
       R"({"prefab": "prefabs/box.json", "overrides": [{"object": 5, "type": "Counter"}]})",
       "Broken.json: Box: bad override"},
      {"prefab with a number beyond a double", R"({"prefab": "prefabs/huge.json"})",
       "huge.json: not valid JSON"},
  };
  assets.Write("prefabs/box.json", R"({"name": "Box", "components": [{"type": "Counter"}]})");
  // 1e999 is well-formed JSON but larger than the biggest double, about 1.8e308, so it fails on
  // its value and not on its syntax.
  assets.Write("prefabs/huge.json", R"({"name": "Huge", "position": [1e999, 0, 0]})");
  for (const auto& c : cases) {
    // A new engine has its own registry, so the fixture's registrations do not apply and the types
    // are registered again.
    engine::Engine fresh(enginetest::OptionsFor(assets));
    fresh.registry().Register<Counter>("Counter");
    fresh.registry()
        .Register<Holder>("Holder")
        .Field("target", &Holder::target)
        .Field("counter", &Holder::counter)
        .Field("count", &Holder::count)
        .Field("offset", &Holder::offset);
    // The case's text goes into the same list after a good object, so each row must be one
    // complete JSON value.
    fresh.scenes().AddSceneText("Broken", std::string(R"({"objects": [{"name": "Good", "components": [)") +
                                              R"({"type": "Holder", "count": 2}]}, )" + c.objects + "]}");
    engine::Log::Clear();
    // A problem inside the scene does not fail the load; only the log tells of it.
    EXPECT_TRUE(fresh.scenes().LoadNow("Broken")) << c.name;
    auto lines = enginetest::TakeLogLines();
    EXPECT_TRUE(enginetest::AnyContains(lines, c.problem)) << c.name << enginetest::Joined(lines);
    auto* good = fresh.FindPath("Good") ? fresh.FindPath("Good")->GetComponent<Holder>() : nullptr;
    ASSERT_NE(good, nullptr) << c.name << ": the rest of the scene loads";
    // Not merely present: the good object also woke with its field set, so the broken neighbour
    // did not cut the loading short.
    EXPECT_EQ(good->countInAwake, 2) << c.name;
  }
}

TEST_F(Scenes, UnreadableFilesLoadNothing) {
  struct Case {
    const char* name;
    const char* text;
    const char* problem;
  };
  // In contrast to problems with single objects, these make the whole file unusable. The stray
  // comma is on the third line of its text, hence ":3"; the number that is too large is reported
  // without a line.
  const Case cases[] = {
      {"bad JSON", "{\n  \"objects\": [\n    {\"name\": \"A\",,}\n  ]\n}", "Bad.json:3: not valid JSON"},
      {"objects not a list", R"({"objects": {"name": "A"}})", R"(Bad.json:1: "objects" must be a list)"},
      {"not an object", R"([1, 2])", "Bad.json:1: a scene or prefab file holds one JSON object"},
      {"empty", "", "Bad.json:1: not valid JSON"},
      {"number beyond a double", R"({"objects": [], "x": 1e999})", "Bad.json: not valid JSON"},
  };
  LoadText("Before", R"({"objects": [{"name": "Kept"}]})");
  for (const auto& c : cases) {
    // Every case uses the same scene name, so each new text has to replace the one before.
    engine.scenes().AddSceneText("Bad", c.text);
    engine::Log::Clear();
    // The load is refused before the current scene is touched, so Kept lives through all the
    // cases.
    EXPECT_FALSE(engine.scenes().LoadNow("Bad")) << c.name;
    auto lines = enginetest::TakeLogLines();
    EXPECT_TRUE(enginetest::AnyContains(lines, c.problem)) << c.name << enginetest::Joined(lines);
    EXPECT_NE(At("Kept"), nullptr) << c.name << ": the scene before stays";
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "Before") << c.name;
  }
}

TEST_F(Scenes, OnDestroyMayDestroyAndCreateDuringASceneChange) {
  std::string objects;
  // Links M0 to M39 in a ring: each names the next, and M39 names M0 through the remainder of 40 /
  // 40. Every OnDestroy then destroys another object and creates one, so the engine's lists change
  // while the scene is being torn down.
  for (int i = 0; i < 40; ++i) {
    if (i > 0) objects += ", ";
    objects += R"({"name": "M)" + std::to_string(i) + R"(", "components": [{"type": "Messy", "other": "M)" +
               std::to_string((i + 1) % 40) + R"("}]})";
  }
  LoadText("Messy", R"({"objects": [)" + objects + "]}");
  engine.Destroy(*At("M5"));  // also marked, still waiting for the end of the frame
  engine.scenes().AddSceneText("Clean", R"({"objects": [{"name": "Fresh"}]})");
  // Requested while M5 is already marked, so the same frame has to deal with its pending
  // destruction and with the scene change.
  engine.scenes().LoadScene("Clean");
  engine.Frame(0.1);
  engine.Frame(0.1);
  EXPECT_EQ(At("M0"), nullptr);
  // The new scene must come through although debris was created while the old one was going.
  EXPECT_NE(At("Fresh"), nullptr);
  EXPECT_EQ(engine.scenes().GetActiveScene().name, "Clean");
}

TEST_F(Scenes, AsyncLoadReportsProgressThenActivates) {
  // Ties the load's stages to frames, which is what allows exact frame numbers below; the next
  // test leaves this off.
  engine.scenes().SetDeterministic(true);
  LoadText("A", R"({"objects": [{"name": "Loader", "components": [{"type": "Loader"}]}, {"name": "InA"}]})");
  engine.scenes().AddSceneText("B", R"({"objects": [{"name": "InB"}]})");
  std::vector<std::string> events;
  // Added after A was loaded, so A's own event is not recorded.
  engine.scenes().AddSceneLoadedListener([&](const engine::SceneInfo& scene) {
    events.push_back(scene.name + " " + std::to_string(scene.buildIndex) + " in frame " +
                     std::to_string(engine.time().frameCount()));
  });
  // This pointer may be used after the change to B only because the loader marked its object as
  // surviving in Awake.
  auto* loader = ComponentAt<Loader>("Loader");
  // Frame 1 does nothing, frame 2 requests the load and frame 3 reports it as loaded; the change
  // itself is left to the fourth.
  for (int i = 0; i < 3; ++i) engine.Frame(0.1);
  EXPECT_EQ(At("InB"), nullptr) << "loaded but not yet active";
  EXPECT_NE(At("InA"), nullptr);
  engine.Frame(0.1);
  // Progress stops at 0.9 while the scene is ready but not active, and reaches 1 only together
  // with isDone.
  EXPECT_EQ(loader->samples, (std::vector<std::string>{"2: 0 loading A", "3: 0.9 loading A", "4: 1 done B"}))
      << "0 in the requesting frame, 0.9 when loaded, done and active the frame after";
  EXPECT_EQ(events, std::vector<std::string>{"B 1 in frame 4"}) << "the scene-loaded event, once";
  EXPECT_EQ(loader->resumedAt, 4) << "a routine awaiting the load resumes in the activating frame";
  EXPECT_EQ(At("InA"), nullptr);
  EXPECT_NE(At("InB"), nullptr);
  // More frames, to show that the event is not sent again later.
  for (int i = 0; i < 3; ++i) engine.Frame(0.1);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(Scenes, AsyncLoadOnItsOwnClockEndsActive) {
  LoadText("A", R"({"objects": [{"name": "InA"}]})");
  engine.scenes().AddSceneText("B", R"({"objects": [{"name": "InB"}]})");
  auto operation = engine.scenes().LoadSceneAsync("B");
  float last = 0;
  // The bound turns a load that hangs into a failed test. With the 2 ms pause, 500 rounds give the
  // worker at least a second of real time.
  for (int i = 0; i < 500 && !operation->isDone(); ++i) {
    engine.Frame(0.01);
    // Equal values are allowed, since many frames can pass without any advance.
    EXPECT_GE(operation->progress(), last) << "progress never goes back";
    last = operation->progress();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(operation->isDone());
  EXPECT_EQ(operation->progress(), 1.0f);
  EXPECT_EQ(engine.scenes().GetActiveScene().name, "B");
}

TEST_F(Scenes, AsyncLoadOfABrokenFileIsALoggedLoadError) {
  // The worker parses the scene and reads its prefabs: neither may take the game down.
  engine.scenes().SetDeterministic(true);
  assets.Write("prefabs/huge.json", R"({"name": "Huge", "x": -1e999})");
  // Each level is one open bracket, so a parser that calls itself for every level would run out of
  // stack long before 300000.
  constexpr size_t kDepth = 300000;
  struct Case {
    const char* name;
    std::string text;
    const char* problem;  // empty: it loads
    const char* activeAfter;
  };
  // A bad number in the scene's own text fails the load and A stays active. The same kind of
  // number in a prefab costs only that instance, so the scene still becomes active.
  const Case cases[] = {
      {"scene", R"({"objects": [], "x": 1e999})", "Huge.json: not valid JSON", "A"},
      {"nested deeper than a stack",
       R"({"objects": [], "x": )" + std::string(kDepth, '[') + std::string(kDepth, ']') + "}", "", "Huge"},
      {"prefab", R"({"objects": [{"name": "Good"}, {"prefab": "prefabs/huge.json"}]})",
       "huge.json: not valid JSON", "Huge"},
  };
  for (const auto& c : cases) {
    // Loaded again for each case, because the later cases leave the scene Huge active.
    LoadText("A", R"({"objects": [{"name": "InA"}]})");
    engine.scenes().AddSceneText("Huge", c.text);
    engine::Log::Clear();
    auto operation = engine.scenes().LoadSceneAsync("Huge");
    // Three frames suffice in deterministic mode, where a load is ready in one frame and active in
    // the following one.
    for (int i = 0; i < 3; ++i) engine.Frame(0.1);
    auto lines = enginetest::TakeLogLines();
    if (*c.problem != '\0') {
      EXPECT_TRUE(enginetest::AnyContains(lines, c.problem)) << c.name << enginetest::Joined(lines);
    }
    EXPECT_EQ(engine.scenes().GetActiveScene().name, c.activeAfter) << c.name << enginetest::Joined(lines);
    EXPECT_TRUE(operation->isDone()) << c.name << ": done either way, so no loading screen waits for ever";
    // If A is still active, the load as a whole has failed; only then must the operation carry the
    // error as well as the log.
    bool broken = std::string(c.activeAfter) == "A";
    EXPECT_EQ(operation->failed(), broken) << c.name;
    if (broken) {
      EXPECT_NE(operation->error().find(c.problem), std::string::npos) << c.name << operation->error();
    }
  }
  EXPECT_NE(At("Good"), nullptr) << "a broken prefab (the last case) leaves the rest of the scene";
}

TEST_F(Scenes, AsyncLoadOfASceneOutsideTheBuildFailsAtOnce) {
  LoadText("A", R"({"objects": [{"name": "InA"}]})");
  auto operation = engine.scenes().LoadSceneAsync("Nowhere");
  // Checked before any frame has run: the operation is returned already finished, with its error
  // set.
  EXPECT_TRUE(operation->isDone()) << "nothing to wait for";
  EXPECT_TRUE(operation->failed());
  EXPECT_EQ(operation->error(), "LoadSceneAsync: scene Nowhere is not in the build");
  // Frames are run to show that no change of scene follows later.
  for (int i = 0; i < 3; ++i) engine.Frame(0.1);
  EXPECT_EQ(engine.scenes().GetActiveScene().name, "A");
  EXPECT_NE(At("InA"), nullptr);
}

TEST_F(Scenes, ImmediateLoadByIndexFiresTheEventOnce) {
  LoadText("A", R"({"objects": []})");
  engine.scenes().AddSceneText("B", R"({"objects": [{"name": "InB"}]})");
  std::vector<std::string> events;
  engine.scenes().AddSceneLoadedListener([&](const engine::SceneInfo& scene) {
    events.push_back(scene.name + " " + std::to_string(scene.buildIndex));
  });
  // Index 1 is B, as A was added first.
  engine.scenes().LoadScene(1);
  EXPECT_EQ(events, std::vector<std::string>{}) << "nothing before the next frame";
  engine.Frame(0.1);
  // A second frame, so that a request left in place would load the scene and send its event again.
  engine.Frame(0.1);
  EXPECT_EQ(events, std::vector<std::string>{"B 1"});
  EXPECT_NE(At("InB"), nullptr);
}

TEST_F(Scenes, UnknownScenesAreLoggedAndChangeNothing) {
  struct Case {
    const char* name;
    std::function<void(engine::SceneManager&)> load;
    const char* problem;
  };
  // The rows fail at different times. Unknown names and indices are refused by the call; Listed is
  // accepted, as it is in the build, and fails when its file is looked for. Stray has a file but
  // is not in the build, and the list decides.
  const Case cases[] = {
      {"LoadScene by name", [](engine::SceneManager& s) { s.LoadScene("Nope"); },
       "LoadScene: scene Nope is not in the build"},
      {"LoadScene by index", [](engine::SceneManager& s) { s.LoadScene(7); },
       "LoadScene: no scene at build index 7"},
      {"LoadSceneAsync", [](engine::SceneManager& s) { s.LoadSceneAsync("Nope"); },
       "LoadSceneAsync: scene Nope is not in the build"},
      {"in the build, file missing", [](engine::SceneManager& s) { s.LoadScene("Listed"); },
       "scene file missing"},
      {"a file outside the build", [](engine::SceneManager& s) { EXPECT_FALSE(s.LoadNow("Stray")); },
       "LoadNow: scene Stray is not in the build"},
  };
  LoadText("A", R"({"objects": [{"name": "Kept"}]})");
  // Set after A is loaded and keeps A in it. With two entries, index 7 is out of range.
  engine.scenes().SetBuildList({"A", "Listed"});
  assets.Write("scenes/Stray.json", R"({"objects": [{"name": "Stray"}]})");
  for (const auto& c : cases) {
    engine::Log::Clear();
    // No row may throw or end the run, as they all share this engine and its scene.
    c.load(engine.scenes());
    // LoadScene acts only in the next frame, so a wrong scene change or the message about the
    // missing file would not show without these.
    for (int i = 0; i < 3; ++i) engine.Frame(0.1);
    auto lines = enginetest::TakeLogLines();
    EXPECT_TRUE(enginetest::AnyContains(lines, c.problem)) << c.name << enginetest::Joined(lines);
    EXPECT_EQ(engine.scenes().GetActiveScene().name, "A") << c.name;
    EXPECT_NE(At("Kept"), nullptr) << c.name;
    EXPECT_EQ(At("Stray"), nullptr) << c.name;
  }
}

}  // namespace
