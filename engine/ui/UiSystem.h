#pragma once
// The UI toolkit's place in the frame: after every update of the frame it routes the pointer
// to the canvases (so a click acts on what the player saw drawn), and the renderer asks it
// for the draw lists of the frame. Scripts click controls through it as a player would.
//
// Headless runs keep layout and pointer routing; only drawing is skipped.
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiNavigation.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Renderer;

enum class UiClickResult {
  Clicked,         // pressed and released on the control, which handled the click
  NotFound,        // no object at that path
  Inactive,        // the object is not active in the hierarchy
  NotUnderPointer, // the control's centre is off screen or outside every canvas
  Covered,         // another element lies on top of the control's centre and got the click
  NotInteractable, // the click landed, but the control is switched off for the player
};
const char* describe(UiClickResult result);

class UiSystem : public EngineSystem {
 public:
  // Registers itself with the engine for its lifetime and binds the named UI buttons.
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  // The UI of the running game, for components (the one made last); null when there is none.
  static UiSystem* current();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // "Submit": Return, keypad Enter, a gamepad's south button; "Cancel": Escape, the east button;
  // the focus moves of UiNavigation.
  static void bindDefaultButtons(Input& input);

  // The pointer in UI space (screen pixels, origin bottom left, y up), the space of
  // RectTransform corners and setWorldPosition.
  static glm::vec2 pointerPosition(const Input& input);

  // The quads of every active root canvas, one list per canvas, lowest sort order first.
  static void buildDrawLists(const Scene& scene, glm::vec2 screenSize, std::vector<UiDrawList>& lists);

  // Hands the renderer this engine's canvases at every frame it draws, laid out for the size
  // it draws at.
  void connect(Renderer& renderer);

  void afterLateUpdate() override;
  void sceneUnloading() override {
    events_.reset();
    navigation_.reset();
  }
  // Routes the pointer now (the frame loop does it after the late updates).
  void processPointer();

  UiEventSystem& events() { return events_; }
  UiNavigation& navigation() { return navigation_; }
  // UiNavigation::offerFocus on this engine's scene and screen.
  bool offerKeyFocus(GameObject& control);
  // Whether a click at the control's centre would reach it now: active, on screen, not covered
  // by anything on top, interactable (a key that does what a button does, only when a player
  // could press that button).
  bool clickable(GameObject& control) const;

  // For scripts: moves the pointer to the centre of the control at path, then presses and
  // releases it through the event system, leaving the pointer there. Outside a frame the press
  // waits for the next frame's pointer step, so that what the click does (a scene load) runs
  // inside a frame as a player's click would; the result is judged when called.
  // at: where on the control, as fractions of its rectangle from the bottom left (a slider
  // takes the value under that point).
  UiClickResult click(std::string_view path, glm::vec2 at = {0.5f, 0.5f});
  bool clickPending() const { return clickPending_; }
  // The text of the label on the object at path (or below it); false when there is none.
  bool labelText(std::string_view path, std::string& text) const;

 private:
  Engine& engine_;
  UiEventSystem events_;
  UiNavigation navigation_;
  std::vector<UiDrawList> drawLists_;
  bool clickPending_ = false;

  void pressAndRelease();
  static void fillDrawLists(const Scene& scene, glm::vec2 screenSize, std::vector<UiDrawList>& lists);
  static UiClickResult judgeClick(GameObject& object, GameObject* hit);
};

}  // namespace eng
