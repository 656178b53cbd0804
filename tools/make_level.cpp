// Writes the GamePlay scene from its compact layout (tools/levels/GamePlay.layout.json): the HUD the mission
// controller switches, the controller and its helpers, the five missions built from their cell grids out of
// the level prefabs (assets/prefabs/level/), the soldiers with their patrols, and the player.
//   make_level LAYOUT SCENE    (SCENE "-" writes to standard output)
// The same layout gives the same bytes on every run.
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// An object of the scene: its own entries, then its children.
struct Node {
  // Ordered JSON prints keys in the order they were set, so the order of assignments in the
  // builders decides the order in the scene file.
  Json fields = Json::object();
  std::vector<Node> children;
};

// Three decimals keep rounding residue of the trigonometry out of the file: 1.23456 becomes 1.235.
double Round(double v) { return std::round(v * 1000) / 1000; }
Json Vec(double x, double y, double z) { return Json::array({Round(x), Round(y), Round(z)}); }

Node Named(const std::string& name) {
  Node n;
  n.fields["name"] = name;
  return n;
}
Node Instance(const std::string& prefab, const std::string& name) {
  Node n;
  n.fields["prefab"] = prefab;
  n.fields["name"] = name;
  return n;
}

// Prints the node's own entries on one line, then reopens that object to append its children, each
// on a line of its own. {"name":"A"} with one child becomes {"name": "A", "children": [ followed
// by the child and ]}.
void Write(std::ostream& out, const Node& node, int depth) {
  Json own = node.fields;
  std::string text = own.dump(-1, ' ', false);
  // Spaces after separators make the file readable; no value of ours contains them.
  std::string spaced;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A quote after a backslash belongs to the text and does not end the string. Colons and commas
    // inside strings must stay untouched, or labels would gain spaces.
    if (c == '"' && (i == 0 || text[i - 1] != '\\')) inString = !inString;
    spaced += c;
    if (!inString && (c == ':' || c == ',')) spaced += ' ';
  }
  if (node.children.empty()) {
    out << spaced;
    return;
  }
  spaced.pop_back();  // the closing brace
  // An object without entries of its own has nothing to separate from "children", so the comma is
  // left out.
  out << spaced << (own.size() ? ", " : "") << "\"children\": [";
  const std::string indent(static_cast<size_t>(2 * (depth + 1)), ' ');
  for (size_t i = 0; i < node.children.size(); ++i) {
    out << (i ? ",\n" : "\n") << indent;
    Write(out, node.children[i], depth + 1);
  }
  out << "]}";
}

// ---- HUD -------------------------------------------------------------------------------------------------
// Laid out in canvas pixels for 1280x720: dark, mostly opaque panels with light text, and the menu's button
// and settings-slider prefabs (assets/prefabs/menu/) for every control.

const Json kPanelColour = Json::array({0.07, 0.08, 0.11, 0.92});
const Json kTitleColour = Json::array({0.96, 0.86, 0.6, 1});
// Shared by the low-health and failure titles, the headshot text and the out-of-bounds warning.
const Json kAlarmColour = Json::array({1, 0.5, 0.45, 1});
const Json kTextColour = Json::array({0.94, 0.94, 0.94, 1});
// Buttons: going on, a neutral step, leaving, back or no, the reward.
const Json kGo = Json::array({0.18, 0.52, 0.3, 1});
const Json kStep = Json::array({0.22, 0.42, 0.62, 1});
const Json kLeave = Json::array({0.62, 0.2, 0.2, 1});
const Json kBack = Json::array({0.28, 0.3, 0.36, 1});
const Json kReward = Json::array({0.78, 0.56, 0.12, 1});

// Stretched between fractions of the parent.
Json Rect(double x0, double y0, double x1, double y1) {
  // With `sizeDelta` 0 the anchors alone set the size, so the element scales with its parent: 0.05
  // to 0.95 takes 90% of its width.
  return {{"type", "RectTransform"}, {"anchorMin", {x0, y0}}, {"anchorMax", {x1, y1}}, {"sizeDelta", {0, 0}}};
}
// A fixed size in pixels, `x`, `y` from the parent's point (`ax`, `ay`).
Json Place(double ax, double ay, double x, double y, double w, double h) {
  // Both anchors are the same point, which makes `sizeDelta` the size itself. Offsets count
  // upwards in y, so things hung from the top edge (`ay` 1) have negative ones, such as -44 for
  // the health bar.
  return {{"type", "RectTransform"},
          {"anchorMin", {ax, ay}},
          {"anchorMax", {ax, ay}},
          {"anchoredPosition", {x, y}},
          {"sizeDelta", {w, h}}};
}
Json Centred(double w, double h) { return Place(0.5, 0.5, 0, 0, w, h); }

// "active" is written just for hidden panels. The rect is component 0 and the image component 1;
// callers append their own behaviour after these.
Node Panel(const std::string& name, bool active, Json rect, Json color = kPanelColour) {
  Node n = Named(name);
  if (!active) n.fields["active"] = false;
  n.fields["components"] = Json::array({std::move(rect), {{"type", "Image"}, {"color", std::move(color)}}});
  return n;
}
Node Label(const std::string& name, const std::string& text, Json rect, int size = 30, bool active = true,
           Json color = kTextColour) {
  Node n = Named(name);
  if (!active) n.fields["active"] = false;
  n.fields["components"] = Json::array(
      {std::move(rect), {{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", std::move(color)}}});
  return n;
}
Node Title(const std::string& text, Json color = kTitleColour) {
  return Label("Title", text, Place(0.5, 1, 0, -56, 600, 72), 46, true, std::move(color));
}

// A prefab override: `component` of the instance's object at `object` ("" for its root).
Json Override(const std::string& object, const Json& component) {
  Json o = {{"object", object}};
  // The component's entries are laid flat beside "object", giving {"object": "Label", "type":
  // "Text", "text": ...}. A component must not have an "object" entry itself, as it would replace
  // the path.
  for (const auto& [key, value] : component.items()) o[key] = value;
  return o;
}

// The menu's button, calling the controller's `call` (with `arg` when given).
Node Button(const std::string& name, const std::string& label, Json place, const Json& color,
            const std::string& call, const std::string& arg = "") {
  // `call` comes without its class: "OnPauseButton" is written as "GameManager.OnPauseButton".
  Json click = {{"target", "GameManager"}, {"call", "GameManager." + call}};
  if (!arg.empty()) click["arg"] = arg;
  Node n = Instance("prefabs/menu/button.json", name);
  // The placement must remain the first override, because AddButtonRow replaces entry 0.
  n.fields["overrides"] =
      Json::array({Override("", place), Override("", {{"type", "Image"}, {"color", color}}),
                   Override("", {{"type", "Button"}, {"onClick", {click}}}),
                   Override("Label", {{"type", "Text"}, {"text", label}})});
  return n;
}
// Buttons along the bottom of a dialog, centred, 230 pixels apart.
void AddButtonRow(Node& parent, std::vector<Node> buttons) {
  // Half the row's span to the left of the middle: three buttons sit at -230, 0 and 230, two at
  // -115 and 115.
  const double first = -(static_cast<double>(buttons.size()) - 1) * 115;
  for (size_t i = 0; i < buttons.size(); ++i) {
    Node& b = buttons[i];
    // Sets the real placement over whatever the button was made with, which is why the dialogs
    // pass {} for it. Buttons 210 wide at a pitch of 230 leave 20 between them.
    b.fields["overrides"][0] = Override("", Place(0.5, 0, first + 230 * static_cast<double>(i), 64, 210, 64));
    parent.children.push_back(std::move(b));
  }
}
// One row of the settings panel: the menu's labelled slider, its value handed to `call`.
Node Setting(const std::string& name, const std::string& label, double y, double min, double max,
             double value, const std::string& call) {
  // The prefab keeps its own size and anchors; the row overrides the position, the label text and
  // the slider's range, value and callback.
  Node n = Instance("prefabs/menu/settings_slider.json", name);
  n.fields["overrides"] = Json::array(
      {Override("", {{"type", "RectTransform"}, {"anchoredPosition", {0, y}}}),
       Override("Label", {{"type", "Text"}, {"text", label}}),
       Override("Slider",
                {{"type", "Slider"},
                 {"minValue", min},
                 {"maxValue", max},
                 {"value", value},
                 {"onValueChanged", {{{"target", "GameManager"}, {"call", "GameManager." + call}}}}})});
  return n;
}
Node SliderNode(const std::string& name, Json rect, double max, double value, bool interactable,
                double lowShare = 0) {
  Node n = Named(name);
  n.fields["components"] = Json::array({std::move(rect),
                                        {{"type", "Image"}, {"color", {0.3, 0.3, 0.3, 1}}},
                                        {{"type", "Slider"},
                                         {"minValue", 0},
                                         {"maxValue", max},
                                         {"value", value},
                                         {"interactable", interactable}}});
  // Only a read-out that warns names its low share, so the scene of every other slider stays as it was.
  if (lowShare > 0) n.fields["components"][2]["lowShare"] = lowShare;
  return n;
}

Node PlayHud() {
  Node play = Named("GamePlayPanel");
  // No image here, so the play HUD spans the screen without covering the view.
  play.fields["components"] = Json::array({Rect(0, 0, 1, 1)});
  play.children.push_back(Label("HealthLabel", "生命", Place(0, 1, 60, -44, 80, 36), 26));
  play.children.push_back(SliderNode("HealthSlider", Place(0, 1, 260, -44, 320, 24), 100, 100, false,
                                     /*lowShare=*/0.3));
  play.children.push_back(
      Button("PauseButton", "暂停", Place(0, 1, 90, -110, 150, 60), kBack, "OnPauseButton"));
  play.children.push_back(
      Button("HintButton", "提示", Place(0, 1, 90, -182, 150, 60), kBack, "OnHintsEnableButton"));
  // The caption is a child of the counter, so it moves and hides with it. The text holds a
  // placeholder count.
  Node grenades = Label("GrenadeCounter", " 0", Place(1, 0, -60, 60, 80, 48), 34);
  grenades.children.push_back(Label("Caption", "手雷", Place(0, 0.5, -30, 0, 70, 40), 26));
  play.children.push_back(grenades);
  // The argument is the scene path of the panel GrenadeOffer builds; renaming that panel means
  // changing it here and in Controller.
  play.children.push_back(Button("GrenadeButton", "+ 手雷", Place(1, 0, -100, 130, 170, 56), kReward,
                                 "EnablePanel", "Canvas/GrenadeVideoPanel"));
  Node ammo = Label("AmmoText", "", Place(1, 0, -360, 60, 300, 48), 30);
  // Added behind the rect and the text, on the same object as the label, whose text starts empty.
  ammo.fields["components"].push_back(
      {{"type", "AmmoReadout"}, {"arsenal", "FPS Player/Main Camera/Weapons"}});
  play.children.push_back(ammo);
  Node icon = Named("WeaponIcon");
  // The image starts with alpha 0 and is therefore invisible in the scene as written. The seven
  // picture slots are all null.
  icon.fields["components"] = Json::array(
      {Place(1, 0, -360, 120, 128, 64),
       {{"type", "Image"}, {"color", {1, 1, 1, 0}}},
       {{"type", "SpriteChanger"},
        {"playerArsenal", "FPS Player/Main Camera/Weapons"},
        {"weaponImages", Json::array({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr})}}});
  play.children.push_back(icon);
  Node map = Named("Minimap");
  map.fields["components"] =
      Json::array({Place(1, 1, -130, -130, 220, 220),
                   {{"type", "Image"}, {"color", {0.04, 0.06, 0.05, 0.85}}},
                   {{"type", "Minimap"}, {"player", "FPS Player"}, {"worldRadius", 40}}});
  play.children.push_back(map);
  return play;
}

// The pause menu's buttons, top to bottom.
Node PauseMenu() {
  Node pause = Panel("PausePanel", false, Centred(480, 600));
  pause.children.push_back(Title("暂停"));
  const struct {
    const char* name;
    const char* label;
    const Json& color;
    const char* call;
  } entries[] = {{"ResumeButton", "继续游戏", kGo, "OnResumeButton"},
                 {"SettingsButton", "设置", kStep, "OnSettingsPanel"},
                 {"ObjectiveButton", "任务目标", kStep, "OnObjectiveButton"},
                 {"RestartButton", "重新开始", kStep, "OnRestartButton"},
                 {"HomeButton", "主菜单", kLeave, "OnHomeButton"}};
  // Buttons 68 high at steps of 86 leave 18 between them. The five entries go from y = 140 down to
  // -204, within the panel's half height of 300; a longer list needs a taller panel.
  double y = 140;
  for (const auto& e : entries) {
    pause.children.push_back(Button(e.name, e.label, Place(0.5, 0.5, 0, y, 360, 68), e.color, e.call));
    y -= 86;
  }
  return pause;
}

Node SettingsPanel() {
  Node settings = Panel("SettingsPanel", false, Centred(900, 560));
  settings.children.push_back(Title("设置"));
  // The row names are part of paths in Controller, such as Canvas/SettingsPanel/Quality/Slider, so
  // a rename has to be made in both places.
  settings.children.push_back(Setting("Quality", "画质", 130, 0, 2.99, 0, "OnSetQuality"));
  settings.children.push_back(Setting("Music", "音乐音量", 50, 0, 1, 1, "OnMusicButton"));
  settings.children.push_back(Setting("Sound", "音效音量", -30, 0, 1, 1, "OnSoundButton"));
  settings.children.push_back(
      Setting("Sensitivity", "视角灵敏度", -110, 0.5, 5, 2, "OnMouseSensitivitySlider"));
  settings.children.push_back(
      Button("BackButton", "返回", Place(0.5, 0, 0, 64, 260, 64), kBack, "OnPausePanel"));
  return settings;
}

Node ObjectivePanel(const Json& missions) {
  Node objectives = Panel("ObjectivePanel", false, Centred(900, 420));
  objectives.children.push_back(Title("任务目标"));
  for (size_t i = 0; i < missions.size(); ++i) {
    // The objectives share one rectangle and all start hidden, so showing two at once would print
    // one over the other. Helpers lists the same names, Objective0 onwards, by mission index.
    objectives.children.push_back(Label("Objective" + std::to_string(i), missions[i].at("objective"),
                                        Rect(0.05, 0.35, 0.95, 0.72), 32, false));
  }
  objectives.children.push_back(
      Button("BackButton", "返回", Place(0.5, 0, 0, 64, 260, 64), kBack, "OnPausePanel"));
  return objectives;
}

Node TutorialPanel() {
  Node tutorial = Panel("TutorialPanel", false, Centred(900, 480));
  tutorial.fields["components"].push_back({{"type", "TutorialManager"}});
  tutorial.children.push_back(Title("操作说明"));
  const char* pages[] = {"移动：W A S D，视角：鼠标", "开火：鼠标左键，换弹：R，手雷：G",
                         "拾取：E，换武器：Q 或数字键"};
  // Page 0 is visible from the start and the others wait on the same spot. The page count is also
  // fixed in Controller's "tutorialImages", so another page has to be added there too.
  for (int i = 0; i < 3; ++i) {
    tutorial.children.push_back(
        Label("Page" + std::to_string(i), pages[i], Rect(0.05, 0.3, 0.95, 0.78), 34, i == 0));
  }
  AddButtonRow(tutorial, {Button("SkipButton", "跳过", {}, kBack, "OnSkipButton"),
                          Button("NextButton", "继续", {}, kGo, "NextTutorial")});
  return tutorial;
}

Node HealthOffer() {
  Node offer = Panel("AdDialogBox", false, Centred(720, 380));
  offer.children.push_back(Title("生命值过低", kAlarmColour));
  offer.children.push_back(Label("Text", "观看视频恢复生命？", Rect(0.05, 0.45, 0.95, 0.7), 32));
  // Three buttons span 670 pixels (two steps of 230 plus a width of 210), which fits the 720 of
  // this panel; a fourth would not.
  AddButtonRow(offer, {Button("RefillButton", "观看视频", {}, kGo, "OnRefillHealthButton"),
                       Button("WatchButton", "直接恢复", {}, kStep, "WatchHealthVideo"),
                       Button("CloseButton", "放弃", {}, kBack, "OnCloseButton")});
  return offer;
}

Node GrenadeOffer() {
  Node offer = Panel("GrenadeVideoPanel", false, Centred(640, 340));
  offer.children.push_back(Title("补充手雷"));
  offer.children.push_back(Label("Text", "观看视频获得手雷？", Rect(0.05, 0.45, 0.95, 0.7), 32));
  AddButtonRow(offer, {Button("CancelButton", "取消", {}, kBack, "OnCancelGrenadeVideo"),
                       Button("WatchButton", "观看视频", {}, kGo, "WatchGrenadeVideo")});
  return offer;
}

Node GameOverPanel() {
  Node over = Panel("GameOverPanel", false, Centred(640, 400));
  over.fields["components"].push_back({{"type", "GameOver"}});
  over.children.push_back(Title("任务失败", kAlarmColour));
  over.children.push_back(Label("Text", "你倒下了，再试一次？", Rect(0.05, 0.45, 0.95, 0.7), 30));
  AddButtonRow(over, {Button("RestartButton", "重新开始", {}, kStep, "OnRestartButton"),
                      Button("HomeButton", "主菜单", {}, kLeave, "OnHomeButton")});
  return over;
}

Node GameWinPanel() {
  Node win = Panel("GameWinPanel", false, Centred(680, 480));
  win.children.push_back(Title("任务完成"));
  win.children.push_back(Label("TotalReward", "总分:0", Place(0.5, 1, 0, -140, 600, 50), 36));
  win.children.push_back(Label("EnemyKilled", "杀死敌人数:0", Place(0.5, 1, 0, -195, 600, 44), 30));
  // Sits above the button row: its lower edge is at 122 and the row's upper edge at 96, with both
  // placed by their centres.
  win.children.push_back(Button("MultiplierButton", "奖励翻倍", Place(0.5, 0, 0, 156, 440, 68), kReward,
                                "OnMultiplayRewardButton"));
  AddButtonRow(win, {Button("RestartButton", "重新开始", {}, kStep, "OnRestartButton"),
                     Button("HomeButton", "主菜单", {}, kLeave, "OnHomeButton")});
  return win;
}

Node LoadingPanel() {
  Node loading = Panel("LoadingPanel", false, Rect(0, 0, 1, 1), {0.04, 0.05, 0.07, 0.97});
  loading.children.push_back(Label("Text", "加载中…", Place(0.5, 0.5, 0, 20, 600, 60), 40));
  // A read-out from 0 to 1 that the player cannot drag.
  loading.children.push_back(SliderNode("LoadingSlider", Place(0.5, 0, 0, 140, 760, 24), 1, 0, false));
  return loading;
}

// Children in drawing order: the play HUD and its floating texts, then the panels over it, the loading
// screen over everything.
Node Hud(const Json& layout) {
  Node canvas = Named("Canvas");
  canvas.fields["components"] = Json::array({{{"type", "Canvas"}}});
  auto& c = canvas.children;
  const Json& missions = layout.at("missions");
  c.push_back(PlayHud());
  c.push_back(Label("FloatingText", "击中", Place(0.5, 0.5, 0, 70, 200, 40), 30, false));
  c.push_back(Label("VibratingText", "爆头!", Place(0.5, 0.5, 0, 120, 300, 60), 44, false, kAlarmColour));
  c.push_back(Label("Hints", "文件位置已在小地图上标出", Place(0.5, 1, 0, -90, 700, 44), 30, false));
  // The one hint text comes from the fifth mission. With fewer missions, or none given there, it
  // stays empty.
  std::string startHint = missions.size() > 4 ? missions[4].value("startHint", "") : "";
  c.push_back(Label("ShowHintText", startHint, Place(0.5, 1, 0, -140, 800, 44), 30, false));
  c.push_back(Label("Banner", "成就解锁", Place(0.5, 1, 0, -40, 400, 44), 30, false, kTitleColour));
  c.push_back(Label("OutOfBoundsWarning", "超出范围，请返回", Place(0.5, 0.5, 0, 0, 700, 60), 38, false,
                    kAlarmColour));
  // The half-black sheet is added before the dialogs, so it dims the game and the HUD but not the
  // panels that follow.
  c.push_back(Panel("GamePause", false, Rect(0, 0, 1, 1), {0, 0, 0, 0.5}));
  c.push_back(PauseMenu());
  c.push_back(SettingsPanel());
  c.push_back(ObjectivePanel(missions));
  c.push_back(TutorialPanel());
  c.push_back(HealthOffer());
  c.push_back(GrenadeOffer());
  c.push_back(GameOverPanel());
  c.push_back(GameWinPanel());
  c.push_back(LoadingPanel());
  return canvas;
}

// ---- Controller and helpers ------------------------------------------------------------------------------

Node Controller(size_t missionCount) {
  Node game = Named("GameManager");
  Json missions = Json::array();
  // Missions are addressed by index, as Missions/Mission0 and so on, while MissionRoot takes its
  // name from the layout. The layout therefore has to name its missions Mission0, Mission1, ... in
  // order.
  for (size_t i = 0; i < missionCount; ++i) missions.push_back("Missions/Mission" + std::to_string(i));
  // Apart from the type names, the strings here are paths from the scene root to objects built
  // elsewhere in this program. Nothing checks them on writing, so a renamed HUD object must be
  // renamed here as well.
  game.fields["components"] = Json::array(
      {{{"type", "AudioSource"}},
       {{"type", "GameManager"},
        {"healthSlider", "Canvas/GamePlayPanel/HealthSlider"},
        {"mouseSensitivitySlider", "Canvas/SettingsPanel/Sensitivity/Slider"},
        {"loadingSlider", "Canvas/LoadingPanel/LoadingSlider"},
        {"totalRewardText", "Canvas/GameWinPanel/TotalReward"},
        {"enemyKilledText", "Canvas/GameWinPanel/EnemyKilled"},
        {"grenadeCounterText", "Canvas/GamePlayPanel/GrenadeCounter"},
        {"gamePlayPanel", "Canvas/GamePlayPanel"},
        {"gamePause", "Canvas/GamePause"},
        {"pausePanel", "Canvas/PausePanel"},
        {"settingsPanel", "Canvas/SettingsPanel"},
        {"gameOverPanel", "Canvas/GameOverPanel"},
        {"gameWinPanel", "Canvas/GameWinPanel"},
        {"loadingPanel", "Canvas/LoadingPanel"},
        {"achievementUnlockedImageObject", "Canvas/Banner"},
        {"tutorialPanel", "Canvas/TutorialPanel"},
        {"objectivePanel", "Canvas/ObjectivePanel"},
        {"shotStatusFloatingTextObject", "Canvas/FloatingText"},
        {"shotStatusVibratingTextObject", "Canvas/VibratingText"},
        {"hints", "Canvas/Hints"},
        {"showHintText", "Canvas/ShowHintText"},
        {"adDialogBox", "Canvas/AdDialogBox"},
        {"tutorialImages",
         {"Canvas/TutorialPanel/Page0", "Canvas/TutorialPanel/Page1", "Canvas/TutorialPanel/Page2"}},
        {"missions", missions},
        {"qualitySlider", "Canvas/SettingsPanel/Quality/Slider"},
        {"musicSlider", "Canvas/SettingsPanel/Music/Slider"},
        {"soundSlider", "Canvas/SettingsPanel/Sound/Slider"},
        {"grenadeVideoPanel", "Canvas/GrenadeVideoPanel"},
        {"shooterPlayer", "FPS Player"},
        {"playerWeap", "FPS Player/Main Camera/Weapons"}}});
  return game;
}

Node Helpers(size_t missionCount) {
  Node objectives = Named("ObjectiveManager");
  Json lines = Json::array();
  // One path per mission, in the same order as the labels ObjectivePanel makes.
  for (size_t i = 0; i < missionCount; ++i)
    lines.push_back("Canvas/ObjectivePanel/Objective" + std::to_string(i));
  objectives.fields["components"] = Json::array({{{"type", "ObjectiveManager"}, {"levelObjectives", lines}}});
  return objectives;
}

// ---- Missions --------------------------------------------------------------------------------------------

struct Grid {
  std::vector<std::string> rows;
  double cell;
  // The first row speaks for all: a map needs at least one row, and each row at least as many
  // characters as the first, since `at` does not check its indices.
  int width() const { return static_cast<int>(rows.front().size()); }
  int height() const { return static_cast<int>(rows.size()); }
  char at(int col, int row) const { return rows[static_cast<size_t>(row)][static_cast<size_t>(col)]; }
  // World x, z of a cell's centre; the grid is centred on the origin, row 0 north (+z).
  double X(double col) const { return (col - width() / 2.0 + 0.5) * cell; }
  // Rows count downwards on the map while z grows to the north, hence the reversed sign. With 10
  // rows and a cell of 2, row 0 lies at z = 9 and row 9 at -9. Fractional rows are allowed and
  // give points between cells, which Ramp uses.
  double Z(double row) const { return (height() / 2.0 - row - 0.5) * cell; }
};

struct Block {
  const char* prefab;
  const char* name;
  double height;
};

// Boxes for runs of the same cell: rows first, then the single cells left merged down the columns.
void AddRuns(const Grid& g, char kind, const Block& block, bool outerAsBoundary, Node& root, int& count) {
  // Marks the cells boxed by the row pass so that the column pass does not build them again.
  std::vector<std::vector<bool>> used(static_cast<size_t>(g.height()),
                                      std::vector<bool>(static_cast<size_t>(g.width())));
  auto place = [&](int c0, int r0, int c1, int r1) {  // inclusive cells
    // Touching the border with one end is enough: a wall that runs inwards from column 0 becomes
    // boundary over its whole length.
    const bool outer = outerAsBoundary && (r0 == 0 || r1 == g.height() - 1 || c0 == 0 || c1 == g.width() - 1);
    // The number goes on counting across the kinds of one mission, as MissionRoot passes the same
    // counter to each call.
    Node n = Instance(outer ? "mission/boundary.json" : block.prefab,
                      std::string(outer ? "Boundary" : block.name) + " " + std::to_string(++count));
    // The middle between the first and last cell centres, at half height so that the box stands on
    // y = 0. In a grid 10 wide with cell 2, columns 2 to 5 have centres -5 to 1: the box is
    // centred at -2 and 8 wide, reaching from -6 to 2.
    n.fields["position"] = Vec((g.X(c0) + g.X(c1)) / 2, block.height / 2, (g.Z(r0) + g.Z(r1)) / 2);
    n.fields["scale"] = Vec((c1 - c0 + 1) * g.cell, block.height, (r1 - r0 + 1) * g.cell);
    if (outer) {
      n.fields["overrides"] = {{{"type", "AreaOutOfBound"}, {"warningImage", "Canvas/OutOfBoundsWarning"}}};
    }
    root.children.push_back(n);
  };
  for (int r = 0; r < g.height(); ++r) {
    for (int c = 0; c < g.width();) {
      if (g.at(c, r) != kind) {
        ++c;
        continue;
      }
      int end = c;
      while (end + 1 < g.width() && g.at(end + 1, r) == kind) ++end;
      // A lone cell is left for the column pass, so a north-south wall becomes one box and not a
      // stack of single ones.
      if (end > c) {
        place(c, r, end, r);
        for (int k = c; k <= end; ++k) used[static_cast<size_t>(r)][static_cast<size_t>(k)] = true;
      }
      c = end + 1;
    }
  }
  auto single = [&](int c, int r) {
    return g.at(c, r) == kind && !used[static_cast<size_t>(r)][static_cast<size_t>(c)];
  };
  // Merges the leftovers downwards; here a run of one is placed too, so no cell is lost. For "##"
  // above "#." the top row is one box and the cell below it another.
  for (int c = 0; c < g.width(); ++c) {
    for (int r = 0; r < g.height();) {
      if (!single(c, r)) {
        ++r;
        continue;
      }
      int end = r;
      while (end + 1 < g.height() && single(c, end + 1)) ++end;
      place(c, r, c, end);
      r = end + 1;
    }
  }
}

struct Side {
  // The step in the grid towards the side. North is `dr` -1 because row 0 is the northern edge.
  int dc, dr;
  double yaw;  // turns +z toward the side
};
const std::map<std::string, Side> kSides = {
    {"north", {0, -1, 0}}, {"south", {0, 1, 180}}, {"east", {1, 0, 90}}, {"west", {-1, 0, -90}}};

Node Ramp(const Grid& g, const Json& ramp, int index) {
  // "foot" is given as column, then row, and is the first cell the ramp covers.
  const int col = ramp.at("foot")[0], row = ramp.at("foot")[1];
  // A word other than the four sides makes `at` throw, which ends the run with an error.
  const Side side = kSides.at(ramp.at("toward").get<std::string>());
  const int cells = ramp.at("cells");
  const double rise = ramp.at("rise"), run = cells * g.cell, thickness = 0.3;
  // For 3 cells of 2 and a rise of 3 the run is 6 and the slope about 26.57 degrees.
  const double angle = std::atan2(rise, run) * 180 / M_PI;
  // The slab's centre: halfway along, half its thickness below the slope.
  const double midCol = col + side.dc * (cells - 1) / 2.0, midRow = row + side.dr * (cells - 1) / 2.0;
  // The thickness is measured square to the slope, so straight down it is longer by 1/cos. In that
  // example 0.15 becomes 0.168, putting the centre at y = 1.332 and the upper face at exactly half
  // the rise.
  const double drop = thickness / 2 / std::cos(std::atan2(rise, run));
  Node n = Instance("prefabs/level/ramp.json", "Ramp " + std::to_string(index));
  n.fields["position"] = Vec(g.X(midCol), rise / 2 - drop, g.Z(midRow));
  // A negative pitch lifts the +z end, and the yaw then turns that raised end towards the chosen
  // side.
  n.fields["rotation"] = Vec(-angle, side.yaw, 0);
  // The length runs along the slope, so it is the hypotenuse (6.708 in the example) and not the
  // run.
  n.fields["scale"] = Vec(g.cell, thickness, std::hypot(run, rise));
  return n;
}

const std::map<char, std::pair<const char*, const char*>> kPickups = {
    {'1', {"prefabs/pickups/pistol_pickup.json", "Pistol Pickup"}},
    {'2', {"prefabs/pickups/smg_pickup.json", "SMG Pickup"}},
    {'3', {"prefabs/pickups/shotgun_pickup.json", "Shotgun Pickup"}},
    {'4', {"prefabs/pickups/rifle_pickup.json", "Assault Rifle Pickup"}},
    {'5', {"prefabs/pickups/sniper_pickup.json", "Sniper Rifle Pickup"}}};

// The cell may lie outside the grid, since the position is just computed from the indices; the
// climb volume of a ledge in row 0 uses that.
Node Marker(const std::string& name, const Grid& g, int c, int r, double y = 0) {
  Node n = Named(name);
  n.fields["position"] = Vec(g.X(c), y, g.Z(r));
  return n;
}

void AddMarkers(const Grid& g, const std::string& rootPath, Node& root, Node& waypoints,
                std::map<char, std::pair<int, int>>& points) {
  for (int r = 0; r < g.height(); ++r) {
    for (int c = 0; c < g.width(); ++c) {
      const char k = g.at(c, r);
      // Lower-case letters are patrol points, except 'c', which is a crate. A letter used twice
      // keeps its later cell in `points`, in reading order.
      if (k >= 'a' && k <= 'z' && k != 'c') {
        points[k] = {c, r};
        waypoints.children.push_back(Marker(std::string(1, k), g, c, r));
      } else if (k == 'S') {
        Node spawn = Marker("Spawn", g, c, r);
        spawn.fields["tag"] = "Position/Player";
        root.children.push_back(spawn);
      } else if (k == 'D') {
        Node doc = Instance("mission/document.json", "Document");
        doc.fields["position"] = Vec(g.X(c), 0, g.Z(r));
        root.children.push_back(doc);
      } else if (k == 'E') {
        Node zone = Instance("mission/end_zone.json", "End Zone");
        // Centred at 1.5 with a height of 3, so it stands on the floor.
        zone.fields["position"] = Vec(g.X(c), 1.5, g.Z(r));
        zone.fields["scale"] = Vec(g.cell, 3, g.cell);
        root.children.push_back(zone);
      } else if (k == 'T') {
        // Scene points the waypoint arrow at this object of Mission4 by name and path.
        root.children.push_back(Marker("ArrowTarget", g, c, r, 1));
      } else if (k == 'L') {
        // The ledge trigger switches the climb volume on.
        Node ledge = Marker("Ledge", g, c, r, 1);
        ledge.fields["components"] =
            Json::array({{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", Vec(g.cell, 2, g.cell)}},
                         {{"type", "EdgeClimbTriggerActivate"}, {"triggerToActivate", rootPath + "/Climb"}}});
        // One row north of the ledge and switched off until the ledge trigger enables it. The
        // ledge finds it by the path ending in /Climb, so a mission should hold no more than one
        // 'L'.
        Node climb = Marker("Climb", g, c, r - 1, 1.5);
        climb.fields["components"] = Json::array({{{"type", "BoxCollider"},
                                                   {"isTrigger", true},
                                                   {"enabled", false},
                                                   {"size", Vec(g.cell, 3, g.cell)}}});
        root.children.push_back(ledge);
        root.children.push_back(climb);
      } else if (k == 'B') {
        Node board = Marker("Billboard", g, c, r, 3);
        board.fields["components"] = Json::array({{{"type", "CameraBillboard"}, {"OffsetToCamera", 0.5}}});
        root.children.push_back(board);
      } else if (k == 'R') {
        Node prop = Instance("prefabs/level/crate.json", "Painted Crate");
        prop.fields["position"] = Vec(g.X(c), 0, g.Z(r));
        root.children.push_back(prop);
        // A separate object next to the crate, named after it.
        Node revert = Marker("Painted Crate Materials", g, c, r);
        revert.fields["components"] = Json::array({{{"type", "RevertOriginalMaterials"}}});
        root.children.push_back(revert);
      } else if (auto pickup = kPickups.find(k); pickup != kPickups.end()) {
        Node item = Instance(pickup->second.first, pickup->second.second);
        item.fields["position"] = Vec(g.X(c), 0, g.Z(r));
        root.children.push_back(item);
      } else if (k == 'c') {
        Node crate =
            Instance("prefabs/level/crate.json", "Crate " + std::to_string(c) + "-" + std::to_string(r));
        // The cell in the name, as in "Crate 4-7", keeps crates apart without a counter.
        crate.fields["position"] = Vec(g.X(c), 0, g.Z(r));
        root.children.push_back(crate);
      }
    }
  }
}

void AddSoldiers(const Json& npcs, const std::string& rootPath,
                 const std::map<char, std::pair<int, int>>& points, const Grid& g, Node& root) {
  int index = 0;
  for (const auto& route : npcs) {
    ++index;
    Json waypoints = Json::array();
    for (const auto& p : route) waypoints.push_back(rootPath + "/Waypoints/" + p.get<std::string>());
    // The first letter of the first stop is looked up on the map. A letter that AddMarkers did not
    // find throws and stops the whole run; a route needs at least one stop.
    const auto start = points.at(route[0].get<std::string>()[0]);
    // A route with a single stop takes that stop as its next one too, which makes both differences
    // 0 and the soldier face south (180).
    const auto next = points.at(route[route.size() > 1 ? 1 : 0].get<std::string>()[0]);
    const double dx = g.X(next.first) - g.X(start.first), dz = g.Z(next.second) - g.Z(start.second);
    Node soldier = Instance("prefabs/npc_soldier.json", "Soldier" + std::to_string(index));
    soldier.fields["position"] = Vec(g.X(start.first), 0, g.Z(start.second));
    // The x difference comes first because yaw is counted from +z towards +x: a next stop due east
    // gives 90, as in `kSides`.
    soldier.fields["rotation"] = Vec(0, (dx == 0 && dz == 0) ? 180 : std::atan2(dx, dz) * 180 / M_PI, 0);
    // Seeds start at 8 and differ within a mission; another mission uses the same ones again.
    soldier.fields["overrides"] = {{{"type", "NpcBrain"}, {"waypoints", waypoints}, {"seed", 7 + index}}};
    root.children.push_back(soldier);
  }
}

Node MissionRoot(const Json& mission, double cell) {
  Grid g{mission.at("map").get<std::vector<std::string>>(), cell};
  const std::string name = mission.at("name");
  const std::string path = "Missions/" + name;
  Node root = Named(name);
  // The grids are all centred on the origin and so overlap. Every mission starts hidden and has to
  // be switched on singly.
  root.fields["active"] = false;
  Node floor = Instance("prefabs/level/floor.json", "Floor");
  // One unit thick and centred at -0.5, which puts the walking surface at y = 0, where the walls
  // and markers stand.
  floor.fields["position"] = Vec(0, -0.5, 0);
  floor.fields["scale"] = Vec(g.width() * cell, 1, g.height() * cell);
  root.children.push_back(floor);
  // One counter for all three kinds, so numbers do not repeat within a mission.
  int count = 0;
  AddRuns(g, '#', {"prefabs/level/wall.json", "Wall", 3}, true, root, count);
  AddRuns(g, '=', {"prefabs/level/low_wall.json", "Low Wall", 1.2}, false, root, count);
  // The height is read even when the map has no 'H', so each mission must give "platformHeight".
  AddRuns(g, 'H', {"prefabs/level/platform.json", "Platform", mission.at("platformHeight").get<double>()},
          false, root, count);
  int ramps = 0;
  for (const auto& ramp : mission.at("ramps")) root.children.push_back(Ramp(g, ramp, ++ramps));
  Node waypoints = Named("Waypoints");
  std::map<char, std::pair<int, int>> points;
  // Fills both `waypoints` and `points`. It has to run before `waypoints` is added to the root,
  // which takes a copy, and before AddSoldiers, which looks its stops up in `points`.
  AddMarkers(g, path, root, waypoints, points);
  root.children.push_back(waypoints);
  AddSoldiers(mission.at("npcs"), path, points, g, root);
  return root;
}

std::string Scene(const Json& layout) {
  const Json& missions = layout.at("missions");
  // One cell size serves all missions.
  const double cell = layout.at("cell");
  std::vector<Node> roots;
  roots.push_back(Hud(layout));
  roots.push_back(Controller(missions.size()));
  roots.push_back(Helpers(missions.size()));
  Node pool = Named("ObjectPool");
  pool.fields["components"] = Json::array({{{"type", "ObjectPool"}}});
  roots.push_back(pool);
  Node spawner = Named("PlayerSpawner");
  spawner.fields["components"] = Json::array({{{"type", "playerPositions"}}});
  roots.push_back(spawner);
  Node sky = Named("Sky");
  Node moon = Named("Moon");
  moon.fields["position"] = Vec(-300, 400, 0);
  moon.fields["components"] = Json::array({{{"type", "MoonControl"}, {"distance", 1000}, {"scale", 15}}});
  // The picture: a textured quad turned to the camera; beyond the far plane it is drawn as part of the sky.
  Node disc = Named("MoonDisc");
  disc.fields["scale"] = Vec(5, 5, 5);
  disc.fields["components"] =
      Json::array({{{"type", "MeshRenderer"}, {"mesh", "quad"}, {"texture", "textures/mission/moon.png"}},
                   {{"type", "CameraBillboard"}}});
  moon.children.push_back(disc);
  sky.children.push_back(moon);
  roots.push_back(sky);
  Node arrow = Named("WaypointArrow");
  arrow.fields["position"] = Vec(0, 2.5, 0);
  arrow.fields["components"] =
      Json::array({{{"type", "waypointarrow"}, {"target", "Missions/Mission4/ArrowTarget"}}});
  roots.push_back(arrow);
  Node all = Named("Missions");
  // The order in the layout is kept, and an error in any mission leaves the whole scene unbuilt.
  for (const auto& mission : missions) all.children.push_back(MissionRoot(mission, cell));
  roots.push_back(all);
  Node player = Instance("prefabs/fps_player.json", "FPS Player");
  player.fields["position"] = Vec(0, 0, 0);
  roots.push_back(player);

  std::ostringstream out;
  out << "{\"objects\": [";
  for (size_t i = 0; i < roots.size(); ++i) {
    out << (i ? ",\n" : "\n") << "  ";
    // Depth 1 matches the two spaces just written, so the children of a root are indented by four.
    Write(out, roots[i], 1);
  }
  out << "\n]}\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: make_level LAYOUT SCENE\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "make_level: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::string scene;
  try {
    // The last two arguments make a syntax error throw and let the layout carry comments. The
    // scene is built in full before any output is opened, so a bad layout leaves an existing scene
    // file untouched.
    scene = Scene(Json::parse(in, nullptr, true, true));
  } catch (const std::exception& e) {
    std::cerr << "make_level: " << argv[1] << ": " << e.what() << "\n";
    return 1;
  }
  if (std::string(argv[2]) == "-") {
    std::cout << scene;
    return 0;
  }
  // Binary mode keeps line ends as they are on every platform. A file that cannot be opened shows
  // up in the stream test below and gives exit code 1.
  std::ofstream out(argv[2], std::ios::binary);
  out << scene;
  return out ? 0 : 1;
}
