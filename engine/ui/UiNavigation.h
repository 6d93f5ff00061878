#pragma once
// Keyboard and gamepad use of every canvas: a focus that the arrow keys, the pad's d-pad and
// its left stick move between the controls on screen, drawn as a ring round the focused one,
// and Submit (Return, pad A) to press it. A focused horizontal slider takes Left and Right as
// steps of its value instead. Nothing to set up in a menu: every active, interactable
// Button, Toggle or Slider that the pointer could click (not covered by a panel on top, on
// screen) can take the focus, unless its `navigable` field is false (a HUD button that must
// not catch the arrow keys a driver steers with).
//
// The focus appears with the first navigation key, not before, so a mouse player never sees
// it; a press of the pointer hides it again. When the focused control goes away (its panel
// closed, another opened over it) while the player is using keys, the focus moves to the
// first control that can take it, topmost then leftmost.
//
// Going back is the content's: a back button bound to the "Cancel" input (Escape, pad B) by a
// component of the game, or the game's own Escape handling.
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/UiDrawList.h"

#include <vector>

namespace eng {

class Selectable;

enum class NavigationMove { None, Up, Down, Left, Right };

class UiNavigation {
 public:
  // "UiUp", "UiDown", "UiLeft", "UiRight": the arrow keys, the pad's d-pad and its left stick.
  static void bindDefaultButtons(Input& input);

  // One step, before the pointer is routed: moves or presses the focus for this frame's keys.
  void process(Scene& scene, Input& input, glm::vec2 screenSize, double realTime);

  GameObject* focused() const { return focused_.get(); }
  // Focus a control outright (a menu's first button when it opens); null clears it.
  void setFocus(GameObject* control) { focused_.reset(control); }
  // For a player on the keys, the focus goes to the control when it can take it (a panel that
  // opens with its first item focused); true when it did. A pointer player, who never sees a
  // focus, is left alone.
  bool offerFocus(const Scene& scene, GameObject& control, glm::vec2 screenSize);
  bool usingKeys() const { return usingKeys_; }
  void reset() {
    focused_.reset();
    usingKeys_ = false;
  }

  // The ring round the focused control as its own draw list, drawn over every canvas.
  void appendFocusRing(glm::vec2 screenSize, std::vector<UiDrawList>& lists) const;

  // A control's place on screen for a move: its centre and half its size, in UI space.
  struct Box {
    glm::vec2 centre;
    glm::vec2 halfSize{0.0f};
  };
  // The control a move from `from` reaches among `candidates`: the nearest one lying that way,
  // sideways distance counting double, taking first those level with `from` (their extents
  // across the move overlap), so that Right from a column of buttons reaches the panel beside
  // it rather than a nearer tab up in the top bar. -1 when none lies that way.
  static int pick(const Box& from, NavigationMove move, const std::vector<Box>& candidates);
  // The same for points (controls of no size).
  static int pick(glm::vec2 from, NavigationMove move, const std::vector<glm::vec2>& candidates);

 private:
  struct Candidate {
    Selectable* control;
    Box box;
  };
  std::vector<Candidate> candidates(const Scene& scene, glm::vec2 screenSize) const;
  static bool canTakeFocus(const Scene& scene, Selectable& control, glm::vec2 screenSize, glm::vec2& centre);
  static NavigationMove moveThisFrame(const Input& input);
  void moveFocus(const Scene& scene, NavigationMove move, glm::vec2 screenSize);
  void focusFirst(const Scene& scene, glm::vec2 screenSize);
  void focusControlAt(const Scene& scene, glm::vec2 point, glm::vec2 screenSize);
  void press(glm::vec2 screenSize);

  Ref<GameObject> focused_;
  glm::vec2 focusCentre_{0.0f};  // where the focused control was last seen
  bool usingKeys_ = false;
  double ringTime_ = 0;
};

}  // namespace eng
