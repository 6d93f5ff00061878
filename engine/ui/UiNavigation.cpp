/*
 * Lets keys and gamepad move a focus between the controls on screen, adjust sliders and click.
 * Each process() step first checks that the focused control could still be clicked, finds a
 * replacement if not, and then applies one move and a Submit. Candidates are judged with the event
 * system's own raycast, so the focus reaches only what a pointer could hit. The focus and the key
 * mode last between steps, and a pointer click ends both. appendFocusRing draws the result as a
 * separate list.
 */
#include "engine/ui/UiNavigation.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEventSystem.h"

#include <cmath>
#include <limits>

namespace eng {
namespace {

// Pointer-down handlers count too, so that controls which react to the press rather than the click
// can be found.
constexpr unsigned kClickKinds = kPointerClick | kPointerDown;
// The largest int, so no other list can have a higher sort order.
constexpr int kRingSortOrder = std::numeric_limits<int>::max();
constexpr float kRingGap = 5.0f;        // pixels between the control and the ring
constexpr float kRingThickness = 4.0f;  // pixels
const glm::vec4 kRingColour{1.0f, 1.0f, 1.0f, 1.0f};

glm::vec2 directionOf(NavigationMove move) {
  switch (move) {
    case NavigationMove::Up: return {0, 1};
    case NavigationMove::Down: return {0, -1};
    case NavigationMove::Left: return {-1, 0};
    case NavigationMove::Right: return {1, 0};
    case NavigationMove::None: break;
  }
  return {0, 0};
}

// A quad of the axis-aligned box min..max, given in UI space, in the draw list's pixels.
UiQuad boxQuad(glm::vec2 min, glm::vec2 max, float screenHeight, glm::vec4 colour) {
  // Corners run clockwise from the top left. The flip swaps the roles of min and max: on a screen
  // 720 high, a box from y 100 to 140 covers 580 to 620 in the draw list.
  UiQuad q;
  q.corners[0] = {min.x, screenHeight - max.y};
  q.corners[1] = {max.x, screenHeight - max.y};
  q.corners[2] = {max.x, screenHeight - min.y};
  q.corners[3] = {min.x, screenHeight - min.y};
  q.color = colour;
  return q;
}

}  // namespace

void UiNavigation::bindDefaultButtons(Input& input) {
  // Each row holds the button's name followed by its three keys, which is why the inner loop
  // starts at 1. The names must match those read in moveThisFrame.
  const char* const moves[][4] = {{"UiUp", "Up", "Gamepad Up", "Gamepad Stick Up"},
                                  {"UiDown", "Down", "Gamepad Down", "Gamepad Stick Down"},
                                  {"UiLeft", "Left", "Gamepad Left", "Gamepad Stick Left"},
                                  {"UiRight", "Right", "Gamepad Right", "Gamepad Stick Right"}};
  for (const auto& move : moves)
    for (int key = 1; key < 4; ++key) input.bindButton(move[0], move[key]);
}

// Gives one move per frame; when several buttons go down together the first test wins, so Up and
// Left together move up.
NavigationMove UiNavigation::moveThisFrame(const Input& input) {
  if (input.buttonDown("UiUp")) return NavigationMove::Up;
  if (input.buttonDown("UiDown")) return NavigationMove::Down;
  if (input.buttonDown("UiLeft")) return NavigationMove::Left;
  if (input.buttonDown("UiRight")) return NavigationMove::Right;
  return NavigationMove::None;
}

void UiNavigation::process(Scene& scene, Input& input, glm::vec2 screenSize, double realTime) {
  // Stored ahead of the early return, so the ring's pulse follows the current time.
  ringTime_ = realTime;
  // Most frames of a race have no focus, no key press and no click: nothing to look up.
  if (!focused_ && !usingKeys_ && !input.anyKeyWentDown()) return;
  if (input.pointer().wentDown) {
    focused_.reset();
    usingKeys_ = false;
  }
  // A focus that can no longer be clicked (its panel closed or covered) is gone; a key player
  // gets the control now lying where it was (the item a bought item's buy button covered), or
  // else the first control of whatever is on screen now.
  bool hadFocus = focused_.get() != nullptr;
  if (GameObject* current = focused_.get()) {
    auto* control = current->getComponent<Selectable>();
    glm::vec2 centre;
    // The centre is refreshed while the control is still reachable, so once it is covered or
    // closed focusCentre_ holds the last place it was seen.
    if (control && canTakeFocus(scene, *control, screenSize, centre))
      focusCentre_ = centre;
    else
      focused_.reset();
  }
  if (!focused_ && usingKeys_ && hadFocus) focusControlAt(scene, focusCentre_, screenSize);
  if (!focused_ && usingKeys_) focusFirst(scene, screenSize);

  NavigationMove move = moveThisFrame(input);
  if (move != NavigationMove::None) {
    usingKeys_ = true;
    auto* slider = focused_ ? focused_->getComponent<Slider>() : nullptr;
    bool sideways = move == NavigationMove::Left || move == NavigationMove::Right;
    bool horizontal = slider && (slider->direction == SliderDirection::LeftToRight ||
                                  slider->direction == SliderDirection::RightToLeft);
    // Only a horizontal slider takes Left and Right for itself. Up and Down still leave it, and a
    // vertical slider gives up the focus in all four directions.
    if (horizontal && sideways) {
      // A range of 0 to 1 moves by 0.1, while a whole-number slider moves by 1 whatever its range.
      float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
      // True when the key points to the slider's maximum end: Left on a right-to-left slider
      // compares false with false and so raises the value.
      bool towardMax = (move == NavigationMove::Right) == (slider->direction == SliderDirection::LeftToRight);
      slider->setValue(slider->value() + (towardMax ? step : -step));
    } else if (!focused_) {
      // With nothing focused, the key press only brings up the focus and does not also move it.
      focusFirst(scene, screenSize);
    } else {
      moveFocus(scene, move, screenSize);
    }
  }
  if (focused_ && input.buttonDown("Submit")) press(screenSize);
}

// Replaces any current focus, but only in key mode, so a pointer player sees no ring appear. The
// result tells whether the control took it.
bool UiNavigation::offerFocus(const Scene& scene, GameObject& control, glm::vec2 screenSize) {
  if (!usingKeys_) return false;
  auto* selectable = control.getComponent<Selectable>();
  glm::vec2 centre;
  if (!selectable || !canTakeFocus(scene, *selectable, screenSize, centre)) return false;
  focused_.reset(&control);
  return true;
}

// The centre is written before the last checks are made, so the caller may use it only when the
// result is true.
bool UiNavigation::canTakeFocus(const Scene& scene, Selectable& control, glm::vec2 screenSize, glm::vec2& centre) {
  if (!control.isActiveAndEnabled() || !control.navigable || !control.isInteractable()) return false;
  GameObject& object = control.gameObject();
  if (!object.getComponentInParent<Canvas>()) return false;
  UiFrame frame = RectTransform::frameOf(object, screenSize);
  centre = frame.toScreenPoint(frame.rect.center());
  if (centre.x < 0 || centre.y < 0 || centre.x > screenSize.x || centre.y > screenSize.y) return false;
  // What the pointer would click at the control's centre must be the control itself.
  GameObject* hit = UiEventSystem::raycast(scene, centre, screenSize);
  // The ray often hits a child such as a label, so the hit is first resolved upwards to its
  // handler. A panel lying over the control, or a nested handler at its centre, gives another
  // object and rules the control out.
  return hit && UiEventSystem::handlerObject(hit, kClickKinds) == &object;
}

std::vector<UiNavigation::Candidate> UiNavigation::candidates(const Scene& scene, glm::vec2 screenSize) const {
  std::vector<Candidate> found;
  for (Selectable* control : scene.findAllActive<Selectable>()) {
    glm::vec2 centre;
    if (!canTakeFocus(scene, *control, screenSize, centre)) continue;
    auto corners = RectTransform::frameOf(control->gameObject(), screenSize).screenCorners();
    // The upright bounding box of the four corners, so a turned control has a usable extent in
    // both directions.
    glm::vec2 min = corners[0], max = corners[0];
    for (glm::vec2 c : corners) {
      min = glm::min(min, c);
      max = glm::max(max, c);
    }
    found.push_back({control, {centre, (max - min) * 0.5f}});
  }
  return found;
}

// Returns the index of the best box in the given direction, or -1. A box whose extent overlaps the
// starting one across the direction is level with it, and beats any that is not. Moving right from
// (0, 0) with half size (50, 20), a box of equal size at (300, 10) is level with score 320; one at
// (100, 60) scores only 220 but loses, as 60 is not below 20 + 20.
int UiNavigation::pick(const Box& from, NavigationMove move, const std::vector<Box>& candidates) {
  glm::vec2 direction = directionOf(move);
  // For None the direction is zero, so each candidate fails the distance test and the result is
  // -1.
  glm::vec2 across{-direction.y, direction.x};
  auto halfAcross = [&](const Box& b) { return std::abs(glm::dot(b.halfSize, across)); };
  int best = -1;
  bool bestLevel = false;
  float bestScore = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    glm::vec2 offset = candidates[i].centre - from.centre;
    float along = glm::dot(offset, direction);
    if (along < 1.0f) continue;  // not that way (or the control itself)
    float aside = std::abs(glm::dot(offset, across));
    bool level = aside < halfAcross(from) + halfAcross(candidates[i]);
    // Sideways distance costs double, which favours what lies straight ahead. On an equal score
    // the earlier candidate stays.
    float score = along + 2.0f * aside;
    if ((level && !bestLevel) || (level == bestLevel && score < bestScore)) {
      bestScore = score;
      bestLevel = level;
      best = int(i);
    }
  }
  return best;
}

int UiNavigation::pick(glm::vec2 from, NavigationMove move, const std::vector<glm::vec2>& candidates) {
  std::vector<Box> boxes;
  // Added in the order given, so the returned index also fits the caller's list.
  for (glm::vec2 centre : candidates) boxes.push_back({centre});
  return pick(Box{from}, move, boxes);
}

void UiNavigation::moveFocus(const Scene& scene, NavigationMove move, glm::vec2 screenSize) {
  std::vector<Candidate> all = candidates(scene, screenSize);
  const Candidate* from = nullptr;
  for (const Candidate& c : all)
    if (&c.control->gameObject() == focused_.get()) from = &c;
  if (!from) return;
  std::vector<Box> boxes;
  for (const Candidate& c : all) boxes.push_back(c.box);
  // The boxes are in the same order as the candidates, so the index serves both. With nothing that
  // way the focus stays put; it does not wrap round.
  int next = pick(from->box, move, boxes);
  if (next >= 0) focused_.reset(&all[std::size_t(next)].control->gameObject());
}

void UiNavigation::focusControlAt(const Scene& scene, glm::vec2 point, glm::vec2 screenSize) {
  GameObject* hit = UiEventSystem::raycast(scene, point, screenSize);
  GameObject* object = hit ? UiEventSystem::handlerObject(hit, kClickKinds) : nullptr;
  auto* control = object ? object->getComponent<Selectable>() : nullptr;
  glm::vec2 centre;
  // The control under the point is tested at its own centre, which may lie elsewhere. If it fails,
  // the focus is left as it was and process() falls back to focusFirst.
  if (control && canTakeFocus(scene, *control, screenSize, centre)) {
    focused_.reset(object);
    focusCentre_ = centre;
  }
}

void UiNavigation::focusFirst(const Scene& scene, glm::vec2 screenSize) {
  std::vector<Candidate> all = candidates(scene, screenSize);
  const Candidate* first = nullptr;
  for (const Candidate& c : all) {
    // Reading order: the topmost row first (within a few pixels), then the leftmost in it.
    if (!first || c.box.centre.y > first->box.centre.y + 4.0f ||
        (std::abs(c.box.centre.y - first->box.centre.y) <= 4.0f && c.box.centre.x < first->box.centre.x))
      first = &c;
  }
  if (first) focused_.reset(&first->control->gameObject());
}

// Needs a focused object, which process() checks before calling. Unlike a pointer click it sends
// no down or up event.
void UiNavigation::press(glm::vec2 screenSize) {
  GameObject* object = focused_.get();
  UiFrame frame = RectTransform::frameOf(*object, screenSize);
  PointerEvent event;
  event.position = event.pressPosition = frame.toScreenPoint(frame.rect.center());
  // A slider takes no press: Left and Right move it.
  if (object->getComponent<Slider>()) return;
  for (auto& component : object->components()) {
    auto* handler = dynamic_cast<PointerHandler*>(component.get());
    if (handler && component->isActiveAndEnabled() && (handler->handledPointerEvents() & kPointerClick)) {
      handler->onPointerClick(event);
      // Only the first enabled click handler is called. Leaving at once also means that the
      // component list is not walked further after a handler that may have changed it.
      return;
    }
  }
}

void UiNavigation::appendFocusRing(glm::vec2 screenSize, std::vector<UiDrawList>& lists) const {
  GameObject* object = focused_.get();
  if (!object || !object->activeInHierarchy()) return;
  auto corners = RectTransform::frameOf(*object, screenSize).screenCorners();
  glm::vec2 min = corners[0], max = corners[0];
  for (glm::vec2 c : corners) {
    min = glm::min(min, c);
    max = glm::max(max, c);
  }
  min -= glm::vec2(kRingGap);
  max += glm::vec2(kRingGap);
  // A slow breath of the ring's strength draws the eye without flashing.
  glm::vec4 colour = kRingColour;
  // Swings between 0.5 and 1.0, one full cycle for about 1.57 of realTime.
  colour.a = 0.75f + 0.25f * float(std::sin(ringTime_ * 4.0));
  const float t = kRingThickness;
  UiDrawList& ring = lists.emplace_back();
  ring.sortOrder = kRingSortOrder;
  // The top and bottom bars take in the corners, and the side bars fit between them. Overlapping
  // bars would show as stronger patches, because the ring is partly transparent.
  ring.quads.push_back(boxQuad({min.x - t, max.y}, {max.x + t, max.y + t}, screenSize.y, colour));  // top
  ring.quads.push_back(boxQuad({min.x - t, min.y - t}, {max.x + t, min.y}, screenSize.y, colour));  // bottom
  ring.quads.push_back(boxQuad({min.x - t, min.y}, {min.x, max.y}, screenSize.y, colour));          // left
  ring.quads.push_back(boxQuad({max.x, min.y}, {max.x + t, max.y}, screenSize.y, colour));          // right
}

}  // namespace eng
