/*
 * Loads small scene files written as JSON text and checks how their UI controls are wired to
 * operations of components. The fixture registers two test components and their operations by
 * name, then writes a build list and a scene to disk and loads them, handing a content error back
 * as text. Two cases drive the controls of a good scene and look at the calls that arrive, one of
 * them across a scene reload. The last case feeds in faulty component lists and looks for a
 * fragment of the error.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace uitest;

namespace {

// A menu component as the game writes them: operations scene controls call by name, one of
// each shape an operation may take.
class MenuStandIn : public eng::Component {
 public:
  // Every operation appends one line here, so a case can compare the names, arguments and order of
  // all calls in one go.
  std::vector<std::string> calls;
  void OpenScene(int index) { calls.push_back("OpenScene(" + std::to_string(index) + ")"); }
  void Quit() { calls.push_back("Quit()"); }
  void SetSkipIntro(bool on) { calls.push_back(std::string("SetSkipIntro(") + (on ? "true" : "false") + ")"); }
  // Written through json so that 0.25 reads "0.25"; std::to_string would give "0.250000".
  void SetVolume(float v) { calls.push_back("SetVolume(" + eng::json(v).dump() + ")"); }
  // Takes no value, only the control that fired, so a scene entry for it needs no "argument".
  void Chose(eng::Toggle& sender) { calls.push_back("Chose(" + sender.gameObject().name + ")"); }
  // The item comes from the entry's "argument" and the sender from the control itself: a click on
  // Shop records "Pick(wheels by Shop)".
  void Pick(std::string item, eng::Button& sender) { calls.push_back("Pick(" + item + " by " + sender.gameObject().name + ")"); }
};

// Reloads the scene from a click, as a restart button does.
class Restarter : public eng::Component {
 public:
  // Static because the component dies with its scene; a plain member would be lost in the very
  // reload it counts.
  static inline int reloads = 0;
  void Restart() {
    ++reloads;
    eng::Engine::get().loadScene(0);
  }
};

// Cases call load() with a scene text and then work on engine_->scene().
class UiSceneFileTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto& registry = engine_->registry();
    registry.add<MenuStandIn>("MenuStandIn");
    // The strings are what scene files write under "type" and "call", and error messages join them
    // as "MenuStandIn.OpenScene".
    registry.addAction<MenuStandIn>("MenuStandIn", "OpenScene", &MenuStandIn::OpenScene);
    registry.addAction<MenuStandIn>("MenuStandIn", "Quit", &MenuStandIn::Quit);
    registry.addAction<MenuStandIn>("MenuStandIn", "SetSkipIntro", &MenuStandIn::SetSkipIntro);
    registry.addAction<MenuStandIn>("MenuStandIn", "SetVolume", &MenuStandIn::SetVolume);
    registry.addAction<MenuStandIn>("MenuStandIn", "Chose", &MenuStandIn::Chose);
    registry.addAction<MenuStandIn>("MenuStandIn", "Pick", &MenuStandIn::Pick);
    registry.add<Restarter>("Restarter");
    registry.addAction<Restarter>("Restarter", "Restart", &Restarter::Restart);
  }
  // Makes a project whose only scene has index 0 and loads it at once. Returns an empty string on
  // success and the message of a ContentError otherwise; other exceptions pass through and fail
  // the test. It can be called repeatedly in one test, as each call writes both files again.
  std::string load(const std::string& scene) {
    writeFile("build.json", R"({"scenes":[{"name":"Menu","file":"menu.json"}]})");
    writeFile("menu.json", scene);
    try {
      engine_->loadProjectSettings();
      engine_->loadSceneNow(0);
    } catch (const eng::ContentError& e) {
      return e.what();
    }
    return "";
  }
};

// Play has two calls, one with a fixed argument of 3 and one with none. The toggle and the slider
// give no argument, so the operation receives the control's own new value. The positions keep the
// controls apart: Play is 90 high at y 200, SkipIntro 60 high at y 0.
const char* kMenu = R"({"objects":[
  {"name":"Menu","components":[{"type":"MenuStandIn"}]},
  {"name":"Canvas","components":[{"type":"Canvas","sortOrder":2}],"children":[
    {"name":"Play","components":[
      {"type":"RectTransform","anchoredPosition":[0,200],"sizeDelta":[300,90]},
      {"type":"Image","color":[0.2,0.6,1,1]},
      {"type":"Button","colors":{"pressedColor":[0.5,0.5,0.5,1],"fadeDuration":0},
       "onClick":[{"target":"Menu","call":"OpenScene","argument":3},{"target":"Menu","call":"Quit"}]}],
     "children":[{"name":"Text","components":[
      {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
      {"type":"Label","text":"PLAY","fontSize":48,"fontStyle":"Bold","alignment":"MiddleCenter","color":[1,1,1]}]}]},
    {"name":"SkipIntro","components":[
      {"type":"RectTransform","sizeDelta":[60,60]},{"type":"Image"},
      {"type":"Toggle","isOn":false,"onValueChanged":[{"target":"Menu","call":"SetSkipIntro"},{"target":"Menu","call":"Chose"}]}]},
    {"name":"Shop","components":[
      {"type":"RectTransform","anchoredPosition":[600,200],"sizeDelta":[60,60]},{"type":"Image"},
      {"type":"Button","onClick":[{"target":"Menu","call":"Pick","argument":"wheels"}]}]},
    {"name":"Volume","components":[
      {"type":"RectTransform","anchoredPosition":[0,-200],"sizeDelta":[1000,40]},{"type":"Image"},
      {"type":"Slider","minValue":0,"maxValue":1,"value":0.5,
       "onValueChanged":[{"target":"Menu","call":"SetVolume","component":"MenuStandIn"}]}]},
    {"name":"Gauge","components":[{"type":"RectTransform","anchoredPosition":[600,0]},
      {"type":"Image","imageType":"Filled","fillMethod":"Radial360","fillOrigin":2,"fillAmount":0.3}]}]}]})";

TEST_F(UiSceneFileTest, ControlsOfASceneFileCallTheirTargetsOperations) {
  ASSERT_EQ(load(kMenu), "");
  auto* menu = engine_->scene().find("Menu")->getComponent<MenuStandIn>();
  frames(1);

  EXPECT_EQ(scriptClick("Canvas/Play"), eng::UiClickResult::Clicked);
  EXPECT_EQ(scriptClick("Canvas/SkipIntro"), eng::UiClickResult::Clicked);
  EXPECT_EQ(scriptClick("Canvas/Shop"), eng::UiClickResult::Clicked);
  // The file starts the slider at 0.5, so 0.25 is a real change, and setting it from code notifies
  // the listeners too.
  engine_->scene().find("Canvas/Volume")->getComponent<eng::Slider>()->setValue(0.25f);
  // The order is checked as well: entries of one control run in file order, OpenScene before Quit.
  // The toggle starts off, so its click passes true.
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"OpenScene(3)", "Quit()", "SetSkipIntro(true)", "Chose(SkipIntro)",
                                                   "Pick(wheels by Shop)", "SetVolume(0.25)"}));

  // Invoking the listeners directly is what a keyboard shortcut does; the button is still the sender.
  menu->calls.clear();
  engine_->scene().find("Canvas/Shop")->getComponent<eng::Button>()->onClick.invoke();
  EXPECT_EQ(menu->calls, std::vector<std::string>{"Pick(wheels by Shop)"});

  std::string text;
  ASSERT_TRUE(ui_->labelText("Canvas/Play/Text", text));
  EXPECT_EQ(text, "PLAY");
  auto* label = engine_->scene().find("Canvas/Play/Text")->getComponent<eng::Label>();
  EXPECT_EQ(label->alignment, eng::TextAlignment::MiddleCenter);
  EXPECT_EQ(label->fontStyle, eng::FontStyle::Bold);
  EXPECT_FALSE(label->raycastTarget) << "labels let clicks through to their control by default";
  auto* gauge = engine_->scene().find("Canvas/Gauge")->getComponent<eng::Image>();
  EXPECT_EQ(gauge->imageType, eng::ImageType::Filled);
  EXPECT_EQ(gauge->fillMethod, eng::FillMethod::Radial360);
  // 0.3 has no exact binary form, so the comparison allows a tiny rounding difference.
  EXPECT_FLOAT_EQ(gauge->fillAmount, 0.3f);
}

// The button holds the same call twice, so the first already asks for a reload while the second is
// still to run.
TEST_F(UiSceneFileTest, AScriptClickThatReplacesTheSceneActsInsideAFrame) {
  ASSERT_EQ(load(R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Restart","components":[{"type":"RectTransform"},{"type":"Image"},{"type":"Restarter"},
      {"type":"Button","onClick":[{"target":"Canvas/Restart","call":"Restart"},{"target":"Canvas/Restart","call":"Restart"}]}]}]}]})"),
            "");
  frames(1);
  // The counter outlives scenes and tests, so it is set back here.
  Restarter::reloads = 0;
  // A Ref turns false once its object is destroyed, where a raw pointer would dangle after the
  // reload.
  eng::Ref<eng::GameObject> before(engine_->scene().find("Canvas/Restart"));
  // The result only says that the click was accepted; the listeners run in the next frame.
  EXPECT_EQ(ui_->click("Canvas/Restart"), eng::UiClickResult::Clicked);
  EXPECT_EQ(Restarter::reloads, 0) << "nothing happens between frames";
  EXPECT_TRUE(ui_->clickPending());
  frames(1);
  EXPECT_EQ(Restarter::reloads, 2) << "both calls ran on the old scene before it was replaced";
  EXPECT_FALSE(before) << "the old scene's objects are gone";
  EXPECT_NE(engine_->scene().find("Canvas/Restart"), nullptr);
  EXPECT_FALSE(ui_->clickPending());
}

// Each row becomes the components of a single object named "X", which is why rows aim their calls
// at "X" itself. Where MenuStandIn comes first, the control is component 1 and the error path says
// /components/1.
TEST_F(UiSceneFileTest, BadControlsNameTheFileAndTheField) {
  struct Case {
    const char* components;
    // Only a part of the message, so a row can leave out the file name or the path.
    const char* expected;
  };
  const Case cases[] = {
      {R"([{"type":"Label","fontsize":20}])", "menu.json at /objects/0/components/0: no field \"fontsize\""},
      {R"([{"type":"Label","alignment":"Centre"}])", "/components/0/alignment: unknown value \"Centre\""},
      {R"([{"type":"Button","onClick":[{"target":"X"}]}])", "/components/0/onClick/0: a call needs the name"},
      {R"([{"type":"Button","onClick":[{"target":"Nowhere","call":"Go"}]}])", "no object \"Nowhere\""},
      // Every call is checked at load: the operation exists on the target, the value fits it.
      {R"([{"type":"MenuStandIn"},{"type":"Button","onClick":[{"target":"X","call":"Explode"}]}])",
       "/components/1/onClick/0/call: no component of \"X\" has the operation \"Explode\""},
      {R"([{"type":"MenuStandIn"},{"type":"Button","onClick":[{"target":"X","call":"Quit","component":"Restarter"}]}])",
       "no Restarter on \"X\" has the operation \"Quit\""},
      {R"([{"type":"MenuStandIn"},{"type":"Button","onClick":[{"target":"X","call":"OpenScene"}]}])",
       "/components/1/onClick/0: MenuStandIn.OpenScene: the operation needs a value and the control passes none"},
      {R"([{"type":"MenuStandIn"},{"type":"Button","onClick":[{"target":"X","call":"OpenScene","argument":"three"}]}])",
       "MenuStandIn.OpenScene: expected a whole number"},
      {R"([{"type":"MenuStandIn"},{"type":"Slider","onValueChanged":[{"target":"X","call":"SetSkipIntro"}]}])",
       "MenuStandIn.SetSkipIntro: expected true or false"},
      // ... and the control is of the type the operation takes as its sender.
      {R"([{"type":"MenuStandIn"},{"type":"Button","onClick":[{"target":"X","call":"Chose"}]}])",
       "/components/1/onClick/0: MenuStandIn.Chose: the operation takes a Toggle as its sender, not a Button"},
      {R"([{"type":"MenuStandIn"},{"type":"Toggle","onValueChanged":[{"target":"X","call":"Pick","argument":"a"}]}])",
       "MenuStandIn.Pick: the operation takes a Button as its sender, not a Toggle"},
      {R"([{"type":"Button","colors":{"normal":[1,1,1]}}])", "/components/0/colors: no field \"normal\""},
      {R"([{"type":"Image","texture":"missing.png"}])", "cannot load asset \"missing.png\""},
      {R"([{"type":"RectTransform","pivot":"middle"}])", "/components/0/pivot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    // The first row gives
    // {"objects":[{"name":"X","components":[{"type":"Label","fontsize":20}]}]}, hence
    // /objects/0/components/0 in its message.
    std::string error = load(std::string(R"({"objects":[{"name":"X","components":)") + c.components + "}]}");
    // A scene that loads without complaint gives an empty error, which contains none of the
    // fragments, so that row fails too.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
