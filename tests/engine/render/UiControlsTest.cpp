/*
 * Drives buttons, toggles, toggle groups and sliders with a simulated pointer, scripted clicks and
 * direct setter calls, then checks their state, look and notifications. Widgets are placed on one
 * canvas that canvasObject() makes on first use. Where notifications matter, a listener appends to
 * a list that is compared as a whole, so a missing, extra or misordered call fails. Button tints
 * fade over time, so that test must run frames before reading a colour, while the toggle and
 * slider tests read their values straight after the action.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace uitest;

namespace {

// Checks alpha as well as the colour channels, and goes on after a mismatch so that one run shows
// each wrong channel.
void expectColor(glm::vec4 actual, glm::vec4 expected, const std::string& what) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " channel " << i;
}

class UiControlsTest : public UiTest {
 protected:
  // Later calls return the same object, so widgets added in one test share a canvas. GoogleTest
  // makes a new fixture for each test, so the pointer starts null again.
  eng::GameObject& canvasObject() {
    if (!canvas_) canvas_ = &makeCanvas();
    return canvas_->gameObject();
  }
  eng::Canvas* canvas_ = nullptr;
};

TEST_F(UiControlsTest, ButtonTintFollowsItsStateThroughTheColourBlock) {
  auto& object = addImage("Button", canvasObject(), {0, 0}, {200, 80});
  auto& graphic = *object.getComponent<eng::Image>();
  auto& button = object.addComponent<eng::Button>();
  eng::ColorBlock block;
  block.normalColor = {0.5f, 0.5f, 0.5f, 1};
  block.highlightedColor = {0.4f, 0.3f, 0.2f, 1};
  block.pressedColor = {0.1f, 0.2f, 0.3f, 1};
  block.selectedColor = {0.25f, 0.5f, 0.25f, 1};
  block.disabledColor = {0.3f, 0.3f, 0.3f, 0.5f};
  // The multiplier covers all four channels without clamping: the normal colour {0.5, 0.5, 0.5, 1}
  // is expected as a tint of {1, 1, 1, 2}.
  block.colorMultiplier = 2.0f;
  block.fadeDuration = 0.2f;
  button.setColors(block);
  frames(1);
  // The game is paused: the fade still runs, on real time.
  engine_->time().setTimeScale(0);
  auto settle = [&] { frames(15); };  // 0.25 s of real time, past the fade
  settle();
  expectColor(graphic.tint(), block.normalColor * 2.0f, "normal");

  // The normal tint has settled by now, so the half-way value below has a known starting point.
  pointerAt(centreOf(object));
  frames(6);  // 0.1 s: half way through the fade
  // Half way between 0.5 and {0.4, 0.3, 0.2} is {0.45, 0.4, 0.35}, and doubling gives {0.9, 0.8,
  // 0.7}.
  expectColor(graphic.tint(), glm::mix(block.normalColor, block.highlightedColor, 0.5f) * 2.0f, "half way to highlighted");
  settle();
  expectColor(graphic.tint(), block.highlightedColor * 2.0f, "highlighted");

  press();
  settle();
  expectColor(graphic.tint(), block.pressedColor * 2.0f, "pressed");
  // The pointer is still over the button after the release, so this also shows that selected wins
  // over highlighted.
  release();
  settle();
  expectColor(graphic.tint(), block.selectedColor * 2.0f, "selected after the click");

  clickAt({10, 10});  // elsewhere: the button loses the selection and the pointer
  settle();
  expectColor(graphic.tint(), block.normalColor * 2.0f, "back to normal");

  button.interactable = false;
  settle();
  expectColor(graphic.tint(), block.disabledColor * 2.0f, "disabled");
  // The tint does not replace the image's own colour; the two are multiplied when drawing.
  expectColor(graphic.drawnColor(), graphic.color * block.disabledColor * 2.0f, "drawn with the tint");

  // The button's own switch goes back on first, so the disabled tint can only come from the canvas
  // group.
  button.interactable = true;
  canvasObject().addComponent<eng::CanvasGroup>().interactable = false;
  settle();
  expectColor(graphic.tint(), block.disabledColor * 2.0f, "disabled by its canvas group");
}

TEST_F(UiControlsTest, ToggleNotifiesOnlyWhenItsStateChangesByNotifyingCalls) {
  auto& object = addImage("Toggle", canvasObject(), {0, 0}, {60, 60});
  auto& check = addImage("Check", object, {0, 0}, {40, 40});
  auto& toggle = object.addComponent<eng::Toggle>();
  toggle.graphic.reset(check.getComponent<eng::Image>());
  std::vector<bool> heard;
  toggle.onValueChanged.subscribe([&](bool on) { heard.push_back(on); });

  // A new toggle starts on, so the first call is a real change and the second is not.
  toggle.setIsOn(false);
  toggle.setIsOn(false);
  EXPECT_EQ(heard, std::vector<bool>{false}) << "setting the same state again is no change";
  EXPECT_EQ(check.getComponent<eng::Image>()->shownAlpha(), 0.0f) << "checkmark hidden while off";

  // The silent setter skips the listeners but must still update the checkmark.
  toggle.setIsOnWithoutNotify(true);
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_EQ(check.getComponent<eng::Image>()->shownAlpha(), 1.0f);

  // The toggle is on at this point, so the click turns it off and adds a second false to the list.
  EXPECT_EQ(scriptClick("Canvas/Toggle"), eng::UiClickResult::Clicked);
  EXPECT_EQ(heard, (std::vector<bool>{false, false}));
  toggle.interactable = false;
  scriptClick("Canvas/Toggle");
  // The toggle was already off, so a click that got through would have turned it on.
  EXPECT_FALSE(toggle.isOn()) << "a toggle that is not interactable ignores clicks";
}

TEST_F(UiControlsTest, ToggleGroupKeepsOneChoice) {
  auto& group = canvasObject().addComponent<eng::ToggleGroup>();
  std::vector<eng::Toggle*> toggles;
  std::vector<std::string> heard;
  for (const char* name : {"Low", "Medium", "High"}) {
    // The centres land at x = -200, 0 and 200 with a width of 100, so the options never overlap
    // and a click reaches just one.
    auto& object = addImage(name, canvasObject(), {float(toggles.size()) * 200 - 200, 0}, {100, 100});
    auto& toggle = object.addComponent<eng::Toggle>();
    // Only the first toggle is on, and the state is set before joining, so the group starts with
    // exactly one choice.
    toggle.setIsOnWithoutNotify(toggles.empty());
    toggle.setGroup(&group);
    // The name is captured by value because the loop variable changes; the list is captured by
    // reference and outlives the loop.
    toggle.onValueChanged.subscribe([&heard, name](bool on) { heard.push_back(std::string(name) + (on ? " on" : " off")); });
    toggles.push_back(&toggle);
  }
  scriptClick("Canvas/High");
  // The order matters: the old choice is switched off before the new one reports on.
  EXPECT_EQ(heard, (std::vector<std::string>{"Low off", "High on"}));
  heard.clear();
  scriptClick("Canvas/High");
  EXPECT_TRUE(toggles[2]->isOn()) << "clicking the chosen option keeps it";
  EXPECT_TRUE(heard.empty());
  toggles[1]->setIsOn(true);  // code choosing another option
  EXPECT_FALSE(toggles[2]->isOn());
  EXPECT_FALSE(toggles[0]->isOn());
}

TEST_F(UiControlsTest, SliderClampsRoundsAndNotifiesOnlyRealChanges) {
  auto& object = addImage("Slider", canvasObject(), {0, 0}, {1000, 40});
  auto& fillArea = engine_->scene().createObject("Fill Area", &object);
  auto& fill = addImage("Fill", fillArea, {0, 0}, {0, 0});
  auto& slider = object.addComponent<eng::Slider>();
  // The minimum stays at its default of 0, which is what the last step, -1, is clamped to.
  slider.maxValue = 10;
  slider.wholeNumbers = true;
  slider.fillRect.reset(fill.getComponent<eng::RectTransform>());
  std::vector<float> heard;
  slider.onValueChanged.subscribe([&](float v) { heard.push_back(v); });

  struct Step {
    float set;
    bool notify;
    float expectedValue;
  };
  const Step steps[] = {
      {3.4f, true, 3.0f},   // rounded to a whole number
      {3.2f, true, 3.0f},   // rounds to the same value: no change, no notification
      {20.0f, true, 10.0f}, // clamped to the range
      {5.0f, false, 5.0f},  // shown without notifying
      {-1.0f, true, 0.0f},
  };
  for (const Step& s : steps) {
    if (s.notify)
      slider.setValue(s.set);
    else
      slider.setValueWithoutNotify(s.set);
    EXPECT_EQ(slider.value(), s.expectedValue) << "after setting " << s.set;
  }
  // The repeated 3 and the silent 5 are missing. The final 0 is heard because the value really
  // moves from 5 to 0.
  EXPECT_EQ(heard, (std::vector<float>{3.0f, 10.0f, 0.0f}));

  // A value of 5 out of 10 puts the right anchor at 0.5. The fill has no size of its own, so the
  // anchors alone decide its width: 0.5 * 1000 = 500.
  slider.setValueWithoutNotify(5);
  auto* fillRect = fill.getComponent<eng::RectTransform>();
  EXPECT_EQ(fillRect->anchorMin.x, 0.0f);
  EXPECT_EQ(fillRect->anchorMax.x, 0.5f);
  glm::vec2 sliderLeft = centreOf(object) - glm::vec2(500, 0);
  EXPECT_NEAR(fillRect->worldCorners()[2].x, sliderLeft.x + 500, 0.01f) << "the fill reaches the value";
}

TEST_F(UiControlsTest, DraggingTheSliderSetsItsValueFromThePointer) {
  auto& object = addImage("Slider", canvasObject(), {0, 0}, {1000, 40});
  auto& slider = object.addComponent<eng::Slider>();
  slider.minValue = 0;
  slider.maxValue = 2;
  std::vector<float> heard;
  slider.onValueChanged.subscribe([&](float v) { heard.push_back(v); });
  glm::vec2 left = centreOf(object) - glm::vec2(500, 0);

  // A quarter of the 1000-wide slider on a range of 0 to 2 gives 0.25 * 2 = 0.5, and 750 gives 1.5
  // in the same way.
  pointerAt(left + glm::vec2(250, 0));
  press();
  EXPECT_FLOAT_EQ(slider.value(), 0.5f);
  pointerAt(left + glm::vec2(750, 0));
  EXPECT_FLOAT_EQ(slider.value(), 1.5f);
  pointerAt(left + glm::vec2(1400, 30));  // past the end, off the slider: still dragging it
  // The release happens where the last move ended, so it changes nothing and adds no fourth
  // notification.
  release();
  EXPECT_FLOAT_EQ(slider.value(), 2.0f);
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.5f, 2.0f}));

  slider.interactable = false;
  pointerAt(left + glm::vec2(100, 0));
  press();
  release();
  EXPECT_FLOAT_EQ(slider.value(), 2.0f) << "a slider that is not interactable ignores the pointer";
}

// Reversed directions mirror the fraction: a value of 0.25 fills from 1 - 0.25 = 0.75 up to 1. For
// the pointer, three quarters of the 400 length is 300 from the start, which is 100 past the
// centre in the slider's direction.
TEST_F(UiControlsTest, EveryDirectionFillsFromItsStartAndReadsThePointerTheSameWay) {
  struct Case {
    eng::SliderDirection direction;
    int axis;
    glm::vec2 fillAnchors;  // along the axis, for a value of a quarter
    glm::vec2 pointerAt;    // from the slider's centre, where a press reads three quarters
  };
  const Case cases[] = {
      {eng::SliderDirection::LeftToRight, 0, {0.0f, 0.25f}, {100, 0}},
      {eng::SliderDirection::RightToLeft, 0, {0.75f, 1.0f}, {-100, 0}},
      {eng::SliderDirection::BottomToTop, 1, {0.0f, 0.25f}, {0, 100}},
      {eng::SliderDirection::TopToBottom, 1, {0.75f, 1.0f}, {0, -100}},
  };
  for (const Case& c : cases) {
    // Names the direction in failure messages, since all cases share the same checks.
    SCOPED_TRACE(eng::enumNames(c.direction)[int(c.direction)]);
    auto& object = addImage("Slider", canvasObject(), {0, 0}, {400, 400});
    auto& fill = addImage("Fill", object, {0, 0}, {0, 0});
    auto& handle = addRect("Handle", object, {0, 0}, {20, 20});
    auto& slider = object.addComponent<eng::Slider>();
    slider.direction = c.direction;
    slider.fillRect.reset(fill.getComponent<eng::RectTransform>());
    slider.handleRect.reset(handle.getComponent<eng::RectTransform>());
    slider.setValue(0.25f);
    auto* fillRect = fill.getComponent<eng::RectTransform>();
    EXPECT_FLOAT_EQ(fillRect->anchorMin[c.axis], c.fillAnchors.x);
    EXPECT_FLOAT_EQ(fillRect->anchorMax[c.axis], c.fillAnchors.y);
    // The fill's moving end is the anchor away from the start edge: 0.25 for the forward
    // directions and 0.75 for the reversed ones.
    float handleAt = c.fillAnchors.x == 0.0f ? c.fillAnchors.y : c.fillAnchors.x;
    EXPECT_FLOAT_EQ(handle.getComponent<eng::RectTransform>()->anchorMin[c.axis], handleAt) << "the handle sits at the fill's end";

    pointerAt(centreOf(object) + c.pointerAt);
    press();
    release();
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    // The next case puts its slider on the same spot, so this one has to be gone before the
    // pointer is used there again.
    engine_->scene().destroy(object);
    frames(1);
  }
}

}  // namespace
