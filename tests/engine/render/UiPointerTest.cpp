/*
 * Drives the pointer over small scenes and checks which element hears what, and in which order.
 * Recorder components add a line per event to one shared log, which the tests compare and clear
 * between steps. Most tests move and press through the fixture, which runs the pointer step at
 * once; script clicks and the frame loop tests need whole engine frames before their effect shows.
 * Positions are in UI space with y up. The last test covers named buttons and their keys.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerHandler.h"

using namespace uitest;

namespace {

// One log for all recorders, so the order between different elements can be compared. It outlives
// a single test, which is why SetUp clears it.
std::vector<std::string>& events() {
  static std::vector<std::string> lines;
  return lines;
}

// Notes "<label>.<event>" for each pointer event of the kinds it handles.
class PointerRecorder : public eng::Component, public eng::PointerHandler {
 public:
  std::string label;
  // A bit mask of the events this recorder takes. All bits are set by default; a narrower mask
  // lets the remaining events pass to a handler further up.
  unsigned kinds = ~0u;
  std::vector<glm::vec2> dragDeltas;
  unsigned handledPointerEvents() const override { return kinds; }
  void onPointerEnter(const eng::PointerEvent&) override { note("enter"); }
  void onPointerExit(const eng::PointerEvent&) override { note("exit"); }
  void onPointerDown(const eng::PointerEvent&) override { note("down"); }
  void onPointerUp(const eng::PointerEvent&) override { note("up"); }
  void onPointerClick(const eng::PointerEvent&) override { note("click"); }
  void onBeginDrag(const eng::PointerEvent&) override { note("begindrag"); }
  void onDrag(const eng::PointerEvent& e) override {
    note("drag");
    // The movement is kept apart from the log, which holds names only.
    dragDeltas.push_back(e.delta);
  }
  void onEndDrag(const eng::PointerEvent&) override { note("enddrag"); }
  void note(const std::string& what) { events().push_back(label + "." + what); }
};

// Adds recorders to the UI fixture and starts each test with an empty log.
class UiPointerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    events().clear();
  }
  // Returns the recorder so that a test can read its drag movements; the object it was added to
  // owns it.
  PointerRecorder& record(eng::GameObject& object, const std::string& label, unsigned kinds = ~0u) {
    auto& r = object.addComponent<PointerRecorder>();
    r.label = label;
    r.kinds = kinds;
    return r;
  }
  std::vector<std::string> clicksOnly() const {
    std::vector<std::string> out;
    // Leaves out enter, down and the other events that a full click also logs, so tests about hits
    // need not list them.
    for (auto& e : events())
      if (e.ends_with(".click")) out.push_back(e);
    return out;
  }
};

TEST_F(UiPointerTest, OnlyTheTopmostElementUnderThePointerIsHit) {
  auto& low = makeCanvas("Low", 0);
  auto& back = addImage("Back", low.gameObject(), {0, 0}, {400, 400});
  auto& front = addImage("Front", low.gameObject(), {50, 0}, {200, 200});  // later sibling: on top
  record(back, "back");
  record(front, "front");
  glm::vec2 middle = screen() * 0.5f;

  // 50 right of the middle lies in both images: back spans -200 to 200 and front -50 to 150.
  clickAt(middle + glm::vec2(50, 0));
  EXPECT_EQ(clicksOnly(), std::vector<std::string>{"front.click"});
  events().clear();
  // At -150 the pointer is left of the front image's edge at -50.
  clickAt(middle + glm::vec2(-150, 0));  // only the back image is there
  EXPECT_EQ(clicksOnly(), std::vector<std::string>{"back.click"});

  // A canvas with a higher sort order lies above, even though it came later in the scene...
  auto& high = makeCanvas("High", 5);
  auto& cover = addImage("Cover", high.gameObject(), {50, 0}, {50, 50});
  record(cover, "cover");
  events().clear();
  clickAt(middle + glm::vec2(50, 0));
  EXPECT_EQ(clicksOnly(), std::vector<std::string>{"cover.click"});

  // ...and lets the pointer through once it stops being a raycast target.
  cover.getComponent<eng::Image>()->raycastTarget = false;
  events().clear();
  clickAt(middle + glm::vec2(50, 0));
  EXPECT_EQ(clicksOnly(), std::vector<std::string>{"front.click"});

  // A canvas group that does not block raycasts does the same for its whole subtree.
  cover.getComponent<eng::Image>()->raycastTarget = true;
  // The image is a raycast target again, so only the group can be what lets the pointer through.
  high.gameObject().addComponent<eng::CanvasGroup>().blocksRaycasts = false;
  events().clear();
  clickAt(middle + glm::vec2(50, 0));
  EXPECT_EQ(clicksOnly(), std::vector<std::string>{"front.click"});

  // An inactive element is not there at all.
  front.setActive(false);
  events().clear();
  clickAt(middle + glm::vec2(50, 0));
  // Cover is still transparent to the pointer through its group, so with front gone the click
  // falls to back.
  EXPECT_EQ(clicksOnly(), std::vector<std::string>{"back.click"});
}

TEST_F(UiPointerTest, EventsGoToTheNearestHandlerAboveTheHitElement) {
  auto& canvas = makeCanvas();
  auto& button = addImage("Button", canvas.gameObject(), {0, 0}, {300, 100});
  auto& icon = addImage("Icon", button, {0, 0}, {50, 50});
  record(button, "button");
  // Without down, up and click in its mask the icon cannot take a press, though it is the element
  // hit.
  record(icon, "icon", eng::kPointerEnter | eng::kPointerExit);  // hears hovering only

  pointerAt(screen() * 0.5f);  // over the icon, inside the button
  // Hovering an inner element counts as being over its parent too, and the outer one is told
  // first.
  EXPECT_EQ(events(), (std::vector<std::string>{"button.enter", "icon.enter"}));
  events().clear();
  press();
  release();
  EXPECT_EQ(events(), (std::vector<std::string>{"button.down", "button.up", "button.click"}))
      << "down, up and click bubble past the icon to the button";
  events().clear();
  // 100 to the right is beyond the icon's half width of 25 but within the button's 150.
  pointerAt(screen() * 0.5f + glm::vec2(100, 0));  // off the icon, still on the button
  EXPECT_EQ(events(), std::vector<std::string>{"icon.exit"});
  events().clear();
  pointerAt({10, 10});
  EXPECT_EQ(events(), std::vector<std::string>{"button.exit"});
}

TEST_F(UiPointerTest, ReleasingOffTheControlIsNoClick) {
  auto& canvas = makeCanvas();
  auto& a = addImage("A", canvas.gameObject(), {-200, 0}, {100, 100});
  auto& b = addImage("B", canvas.gameObject(), {200, 0}, {100, 100});
  record(a, "a", eng::kPointerClick);
  record(b, "b", eng::kPointerClick);
  pointerAt(centreOf(a));
  press();
  // The button is still held while the pointer moves, so the press belongs to A and the release
  // happens over B. Neither has both, so neither is clicked.
  pointerAt(centreOf(b));
  release();
  EXPECT_TRUE(clicksOnly().empty());
}

TEST_F(UiPointerTest, DragReportsMovementSinceThePreviousDragEvent) {
  auto& canvas = makeCanvas();
  auto& pad = addImage("Pad", canvas.gameObject(), {0, 0}, {800, 600});
  // Enter, down and up are left out of the mask, so the log compared at the end holds only drag
  // events and the click.
  auto& recorder = record(pad, "pad", eng::kBeginDrag | eng::kDrag | eng::kEndDrag | eng::kPointerClick);
  glm::vec2 start = screen() * 0.5f;

  pointerAt(start);
  press();
  pointerAt(start + glm::vec2(2, 0));  // below the drag threshold: still a press
  EXPECT_TRUE(recorder.dragDeltas.empty());
  pointerAt(start + glm::vec2(10, 0));
  pointerAt(start + glm::vec2(10, 0));  // no movement, no drag event
  // From (10, 0) to (4, 25) is (-6, 25). A wrong flip of y would show up as -25.
  pointerAt(start + glm::vec2(4, 25));  // screen y grows downwards; UI y upwards
  release();

  ASSERT_EQ(recorder.dragDeltas.size(), 2u);
  // The 2 pixels moved before the threshold are not lost: the movement is 10, not 8.
  EXPECT_EQ(recorder.dragDeltas[0], glm::vec2(10, 0)) << "the first drag covers the travel from the press";
  EXPECT_EQ(recorder.dragDeltas[1], glm::vec2(-6, 25));
  // The release is over the pad that was pressed, so a click still comes after the drag, and
  // before the drag's end.
  EXPECT_EQ(events(), (std::vector<std::string>{"pad.begindrag", "pad.drag", "pad.drag", "pad.click", "pad.enddrag"}));
}

TEST_F(UiPointerTest, ScriptClickRespectsTopmostAndInteractable) {
  auto& canvas = makeCanvas();
  auto& play = addImage("Play", canvas.gameObject(), {0, 0}, {200, 80});
  auto& button = play.addComponent<eng::Button>();
  int clicks = 0;
  button.onClick.subscribe([&] { ++clicks; });
  auto& label = engine_->scene().createObject("Text", &play).addComponent<eng::Label>();
  label.text = "PLAY";

  // scriptClick runs one frame after asking, so the count of clicks is up to date when it returns.
  EXPECT_EQ(scriptClick("Canvas/Play"), eng::UiClickResult::Clicked);
  EXPECT_EQ(scriptClick("Canvas/Play/Text"), eng::UiClickResult::Clicked) << "the label passes the click to its button";
  EXPECT_EQ(clicks, 2);

  button.interactable = false;
  EXPECT_EQ(scriptClick("Canvas/Play"), eng::UiClickResult::NotInteractable);
  EXPECT_EQ(clicks, 2);
  button.interactable = true;

  // A later sibling of 600 x 400 hides the whole button. It has no handler of its own, yet being
  // hit first is enough to cover what lies below.
  auto& popup = addImage("Popup", canvas.gameObject(), {0, 0}, {600, 400});
  EXPECT_EQ(scriptClick("Canvas/Play"), eng::UiClickResult::Covered);
  EXPECT_EQ(clicks, 2) << "a covered button gets nothing";
  popup.setActive(false);
  EXPECT_EQ(scriptClick("Canvas/Play"), eng::UiClickResult::Clicked);
  EXPECT_EQ(clicks, 3);

  play.setActive(false);
  // An object that exists but is switched off is reported differently from a path that leads
  // nowhere.
  EXPECT_EQ(scriptClick("Canvas/Play"), eng::UiClickResult::Inactive);
  EXPECT_EQ(scriptClick("Canvas/Nothing"), eng::UiClickResult::NotFound);

  std::string text;
  // The path names the button, and the text comes from the label below it, even while the button
  // is inactive.
  ASSERT_TRUE(ui_->labelText("Canvas/Play", text));
  EXPECT_EQ(text, "PLAY");
}

TEST_F(UiPointerTest, FrameLoopRoutesThePointerOncePerPress) {
  auto& canvas = makeCanvas();
  auto& play = addImage("Play", canvas.gameObject(), {0, 0}, {200, 80});
  int clicks = 0;
  play.addComponent<eng::Button>().onClick.subscribe([&] { ++clicks; });
  // Input takes y downwards, but the centre of a 1920x1080 screen is the same point either way.
  engine_->input().setPointerPosition({960, 540});
  engine_->input().setPointerButton(true);
  // Only engine frames run here, with no direct pointer step. Holding and then staying released
  // for three frames each must still count as one click.
  frames(3);
  engine_->input().setPointerButton(false);
  frames(3);
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST_F(UiPointerTest, NamedButtonsGoDownWithAnyOfTheirKeys) {
  const std::pair<const char*, const char*> bindings[] = {
      {"Return", "Submit"}, {"Keypad Enter", "Submit"}, {"Gamepad South", "Submit"},
      {"Escape", "Cancel"}, {"Gamepad East", "Cancel"}};
  for (auto [key, button] : bindings) {
    SCOPED_TRACE(key);
    auto& input = engine_->input();
    input.setKey(key, true);
    EXPECT_TRUE(input.buttonDown(button));
    // The key must not set off the other named button as well.
    EXPECT_FALSE(input.buttonDown(std::string_view(button) == "Submit" ? "Cancel" : "Submit"));
    frames(1);
    // One frame ends the press edge, while the held state lasts until the key is let go.
    EXPECT_FALSE(input.buttonDown(button)) << "down for one frame only";
    EXPECT_TRUE(input.button(button));
    // The key is let go and a frame run before the next turn, because several keys share a button
    // and each must start with it up.
    input.setKey(key, false);
    frames(1);
  }
}

}  // namespace
