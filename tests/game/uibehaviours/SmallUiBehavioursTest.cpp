/*
 * Exercises five small UI components on objects built in code: a key that presses a button, the
 * skip-intro switch, an info panel that follows the pointer, a label turned like the camera and a
 * field of view copied from an animated camera. The tests set fields on an unborn object, bring it
 * to life and run frames, then read the result from the scene or the prefs. Where cases share one
 * scene, each pass destroys its objects or resets the values it changed, so that the next starts
 * clean.
 */
#include "UiBehavioursFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "profile/TypedPrefs.h"
#include "ui/Vexa_SetFOVFromAnim.h"
#include "ui/Vexa_TextToCameraRotation.h"
#include "ui/Vexa_UIKeyEnter.h"
#include "ui/Vexa_UIShowInfoOnMouseEnter.h"
#include "ui/Vexa_UISkipIntro.h"

namespace {

using uibtest::UiBehavioursTest;

// The dot product of two unit quaternions is the cosine of half the angle between them: for a
// quarter turn it is 0.707, acos gives 45 and doubling gives 90 degrees. The absolute value is
// there because q and -q are the same rotation, and the min keeps rounding above 1 from making
// acos return NaN.
float angleBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
}

TEST_F(UiBehavioursTest, KeyPressesTheButtonOncePerPressEvenWhenNotInteractable) {
  eng::UiSystem::bindDefaultButtons(engine().input());
  struct Case {
    const char* inputName;
    const char* key;
    int clicksPerPress;
  };
  // The middle case shows that a key bound to another input name leaves the button alone.
  const Case cases[] = {{"Submit", "Return", 1}, {"Submit", "Escape", 0}, {"Cancel", "Escape", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inputName << " by " << c.key);
    auto& object = unborn("Restart");
    auto& button = object.addComponent<eng::Button>();
    button.interactable = false;
    int clicks = 0;
    button.onClick.subscribe([&] { ++clicks; });
    object.addComponent<Vexa_UIKeyEnter>().inputName = c.inputName;
    live(object);
    frames(1);
    for (int press = 1; press <= 2; ++press) {
      engine().input().setKey(c.key, true);
      // Five frames with the key down must count as one click; the frame after the release lets
      // the next press be seen as a new one.
      frames(5);  // held
      engine().input().setKey(c.key, false);
      frames(1);
      EXPECT_EQ(clicks, press * c.clicksPerPress);
    }
    // The handler refers to this pass's clicks counter, so the button must not live on into the
    // next case.
    scene().destroy(object);
    frames(1);
  }
}

class SkipIntroTest : public UiBehavioursTest {
 protected:
  // The pause panel's switch, with its value change bound to the component as in the HUD.
  eng::Toggle& makeSwitch() {
    auto& object = unborn("SkipIntro");
    auto& toggle = object.addComponent<eng::Toggle>();
    // The call below finds its component by type name, so it has to be added under that name.
    addNamed<Vexa_UISkipIntro>(object, "Vexa_UISkipIntro");
    eng::UiCall call;
    call.target.reset(&object);
    call.call = "OnClick";
    call.component = "Vexa_UISkipIntro";
    toggle.onValueChanged.calls.push_back(call);
    // The value change is already bound when the component comes to life, so showing the stored
    // choice in a way that raises the event would store it again.
    live(object);
    return toggle;
  }
};

TEST_F(SkipIntroTest, ShowsTheStoredChoiceWithoutStoringItAgain) {
  struct Case {
    std::optional<int> stored;
    bool shown;
  };
  // Only 1 shows as on; an unexpected number such as 7 counts as off, like an absent key.
  const Case cases[] = {{std::nullopt, false}, {1, true}, {0, false}, {7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    eng::MemoryPrefsStore fresh;
    eng::setActivePrefs(&fresh);
    if (c.stored) fresh.setInt("SkipIntro", *c.stored);
    auto& toggle = makeSwitch();
    EXPECT_EQ(toggle.isOn(), c.shown);
    EXPECT_EQ(fresh.hasKey("SkipIntro"), c.stored.has_value()) << "showing is not choosing";
    scene().destroy(toggle.gameObject());
    frames(1);
    // The store is local to this pass, so the fixture's prefs must be active again before it goes
    // out of scope.
    eng::setActivePrefs(&prefs);
  }
}

TEST_F(SkipIntroTest, SwitchingStoresTheNewStateAsABool) {
  auto& toggle = makeSwitch();
  // Nothing calls OnClick here directly: the toggle's value change does, through the call bound in
  // makeSwitch.
  toggle.setIsOn(true);
  EXPECT_EQ(prefs.getInt("SkipIntro", -1), 1);
  EXPECT_TRUE(TypedPrefs::LoadBool("SkipIntro", false));
  toggle.setIsOn(false);
  EXPECT_EQ(prefs.getInt("SkipIntro", -1), 0);
}

TEST_F(UiBehavioursTest, SkipIntroWithoutAToggleStoresNothing) {
  auto& object = unborn("Broken");
  auto& skip = object.addComponent<Vexa_UISkipIntro>();
  live(object);
  skip.OnClick();
  EXPECT_FALSE(prefs.hasKey("SkipIntro"));
}

class InfoOnHoverTest : public UiBehavioursTest {
 protected:
  void SetUp() override {
    UiBehavioursTest::SetUp();
    engine().input().setScreenSize({1920, 1080});
  }
  // An element spanning x from left to left + 200 on the bare screen, and its info panel.
  Vexa_UIShowInfoOnMouseEnter& element(float left) {
    auto& object = unborn("Item");
    auto& rect = rectAt(object, {left, 300}, {200, 80});
    // With anchors and pivot at the lower left corner, the anchored position is that corner, so
    // left is the x where the element starts.
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
    auto& hover = object.addComponent<Vexa_UIShowInfoOnMouseEnter>();
    auto& infoObject = unborn("Info");
    rectAt(infoObject, {0, 0}, {240, 120});
    hover.info.reset(&infoObject);
    live(infoObject);
    live(object);
    return hover;
  }
  // Moves the pointer to a UI-space point (the window's origin is its top left).
  void pointAt(glm::vec2 ui) { engine().input().setPointerPosition({ui.x, 1080.0f - ui.y}); }
  glm::vec2 infoCentre(const Vexa_UIShowInfoOnMouseEnter& hover) {
    return hover.info->getComponent<eng::RectTransform>()->worldCenter();
  }
};

TEST_F(InfoOnHoverTest, PanelSitsBesideThePointerOnTheSideTheScreenHeightDecides) {
  struct Case {
    float left;
    float pointerX;
    float expectedX;
  };
  // 1920 x 1080: elements starting right of x = 1080 put the panel left of the pointer.
  const Case cases[] = {{1300, 1400, 1400 - 135}, {200, 300, 300 + 135}, {1000, 1100, 1100 + 135}};
  // The last case has the pointer at 1100, beyond 1080, but the element starts at 1000, so the
  // panel stays on the right: the element's edge decides, not the pointer.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    auto& hover = element(c.left);
    frames(1);
    EXPECT_FALSE(hover.info->activeSelf()) << "hidden until the pointer comes";
    hover.onPointerEnter({});
    pointAt({c.pointerX, 340});
    frames(1);
    ASSERT_TRUE(hover.info->activeSelf());
    // The panel is 240 wide, so a centre 135 from the pointer leaves 15 between the pointer and
    // the panel's near edge.
    EXPECT_NEAR(infoCentre(hover).x, c.expectedX, 0.01f);
    EXPECT_NEAR(infoCentre(hover).y, 340 - 50, 0.01f);
    pointAt({c.pointerX + 20, 330});
    frames(1);
    EXPECT_NEAR(infoCentre(hover).y, 330 - 50, 0.01f) << "follows the pointer";
    hover.onPointerExit({});
    EXPECT_FALSE(hover.info->activeSelf());
    // The panel is an object of its own, not a child of the element, so it is destroyed
    // separately, and first, while the element can still be asked for it.
    scene().destroy(*hover.info);
    scene().destroy(hover.gameObject());
    frames(1);
  }
}

TEST_F(UiBehavioursTest, WorldLabelTurnsAsTheMainCameraLooksWhateverItsParent) {
  auto& camera = mainCamera();
  camera.setRotation(eng::eulerDegrees({20, 135, 0}));
  auto& sign = unborn("Sign");
  // Both the sign and the label start with turns of their own, so the label matches the camera
  // only if its world rotation is set, not its local one.
  sign.setLocalRotation(eng::eulerDegrees({0, 30, 0}));
  auto& label = unborn("Label", &sign);
  label.setLocalRotation(eng::eulerDegrees({0, -70, 10}));
  label.addComponent<Vexa_TextToCameraRotation>();
  live(sign);
  frames(1);
  EXPECT_LT(angleBetween(label.rotation(), camera.rotation()), 0.01f);
  camera.setRotation(eng::eulerDegrees({0, -90, 0}));
  frames(1);
  EXPECT_LT(angleBetween(label.rotation(), camera.rotation()), 0.01f);
}

TEST_F(UiBehavioursTest, WorldLabelWithoutACameraIsLeftAlone) {
  auto& label = unborn("Label");
  label.setLocalRotation(eng::eulerDegrees({0, 40, 0}));
  label.addComponent<Vexa_TextToCameraRotation>();
  live(label);
  frames(2);
  EXPECT_LT(angleBetween(label.rotation(), eng::eulerDegrees({0, 40, 0})), 0.01f);
}

TEST_F(UiBehavioursTest, FieldOfViewIsCopiedOnlyWhileTheRigHoldsTheCamera) {
  auto& rig = unborn("IntroRig");
  auto& arm = unborn("Arm", &rig);
  auto& animated = arm.addComponent<eng::Camera>();
  animated.setEnabled(false);  // the rig's camera only carries the animated value
  auto& copier = arm.addComponent<Vexa_SetFOVFromAnim>();
  auto& mount = unborn("Mount", &arm);
  auto& main = mainCamera();
  auto& target = *main.getComponent<eng::Camera>();
  copier.targetCamera.reset(&target);
  live(rig);
  ASSERT_EQ(copier.animCamera.get(), &animated);

  struct Case {
    eng::GameObject* holder;
    float expected;
  };
  // The value is copied while the main camera is on the arm, which carries the animated camera, or
  // anywhere below it. The rig above the arm does not count, nor does the scene root.
  const Case cases[] = {{nullptr, 60}, {&arm, 35}, {&mount, 35}, {&rig, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder ? c.holder->name : "scene root");
    // Set back in each pass, or the 35 copied in one case would still be there in the next.
    target.fieldOfView = 60;
    main.setParent(c.holder, false);
    animated.fieldOfView = 35;
    frames(1);
    EXPECT_FLOAT_EQ(target.fieldOfView, c.expected);
  }
}

}  // namespace
