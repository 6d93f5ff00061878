/*
 * Runs the UI's two halves of a frame. After the late updates the keys move or press the focus,
 * then the pointer's events are routed; when the renderer draws, a callback refills drawLists_,
 * adds the focus ring and lends out pointers to the lists. A scripted click() joins the pointer
 * half: it judges the outcome by a raycast, moves the pointer and sets clickPending_, which
 * processPointer() turns into a press and a release. clickable() uses the same judgement without
 * moving or pressing anything.
 */
#include "engine/ui/UiSystem.h"

#include "engine/render/Renderer.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"

namespace eng {

const char* describe(UiClickResult result) {
  switch (result) {
    case UiClickResult::Clicked: return "clicked";
    case UiClickResult::NotFound: return "no object at that path";
    case UiClickResult::Inactive: return "the object is not active";
    case UiClickResult::NotUnderPointer: return "the control is not on screen";
    case UiClickResult::Covered: return "another element covers the control";
    case UiClickResult::NotInteractable: return "the control is not interactable";
  }
  return "?";
}

namespace {
UiSystem* g_current = nullptr;
}

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
  bindDefaultButtons(engine.input());
  engine.addSystem(*this);
  g_current = this;
}

// The engine must outlive this object. With two systems alive, destroying the older leaves
// current() on the newer; destroying the newer leaves null, not the older.
UiSystem::~UiSystem() {
  engine_.removeSystem(*this);
  if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::current() { return g_current; }

bool UiSystem::offerKeyFocus(GameObject& control) {
  return navigation_.offerFocus(engine_.scene(), control, glm::vec2(engine_.input().screenSize()));
}

void UiSystem::bindDefaultButtons(Input& input) {
  // Binding a key twice is harmless: a button is down when any of its keys is.
  input.bindButton("Submit", "Return");
  input.bindButton("Submit", "Keypad Enter");
  input.bindButton("Submit", "Gamepad South");
  input.bindButton("Cancel", "Escape");
  input.bindButton("Cancel", "Gamepad East");
  UiNavigation::bindDefaultButtons(input);
}

// Flips y, since input counts it down from the top: on a screen 1080 high, a pointer at y 100
// becomes 980.
glm::vec2 UiSystem::pointerPosition(const Input& input) {
  return {input.pointer().position.x, float(input.screenSize().y) - input.pointer().position.y};
}

void UiSystem::buildDrawLists(const Scene& scene, glm::vec2 screen, std::vector<UiDrawList>& lists) {
  // When new text makes the glyph atlas grow, labels emitted earlier in the same build point
  // at the old layout of the atlas; one more build (which rasterises nothing) puts them right.
  const GlyphAtlas& atlas = GlyphAtlas::shared();
  std::uint64_t generation = atlas.generation();
  fillDrawLists(scene, screen, lists);
  if (atlas.generation() != generation) fillDrawLists(scene, screen, lists);
}

void UiSystem::fillDrawLists(const Scene& scene, glm::vec2 screen, std::vector<UiDrawList>& lists) {
  // The lists are refilled rather than rebuilt, so their storage is reused frame after frame.
  std::size_t used = 0;
  UiTree::walk(
      scene, screen,
      [&](const UiVisit& v) {
        if (v.alpha <= 0) return;
        // used - 1 is valid because walk() calls the canvas callback below before it visits that
        // canvas's elements.
        UiDrawContext context(lists[used - 1], screen.y, v.canvasScale);
        context.alpha = v.alpha;
        for (auto& c : v.object.components())
          if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->appendQuads(context, v.frame);
      },
      [&](const Canvas& canvas) {
        if (used == lists.size()) lists.emplace_back();
        UiDrawList& list = lists[used++];
        list.clear();
        list.sortOrder = canvas.sortOrder;
      });
  // Drops lists left from a build with more canvases: after three, a build of two would otherwise
  // draw the third again.
  lists.resize(used);
}

void UiSystem::connect(Renderer& renderer) {
  renderer.setUiSource([this, &renderer](std::vector<const UiDrawList*>& lists) {
    buildDrawLists(engine_.scene(), glm::vec2(renderer.outputSize()), drawLists_);
    navigation_.appendFocusRing(glm::vec2(renderer.outputSize()), drawLists_);
    // Pointers are taken only after the ring is appended, since growth of the vector would move
    // the lists; they hold until the next build.
    for (const UiDrawList& list : drawLists_) lists.push_back(&list);
  });
}

void UiSystem::afterLateUpdate() {
  // Keys first: a key press and a pointer press in one frame end with the pointer's choice.
  navigation_.process(engine_.scene(), engine_.input(), glm::vec2(engine_.input().screenSize()), engine_.time().realTime());
  processPointer();
}

void UiSystem::processPointer() {
  glm::ivec2 size = engine_.input().screenSize();
  events_.process(engine_.scene(), engine_.input().pointer(), glm::vec2(size));
  if (clickPending_) pressAndRelease();
}

void UiSystem::pressAndRelease() {
  // Cleared before the handlers run: cleared afterwards, it would wipe a request they make, and a
  // nested processPointer() would press again.
  clickPending_ = false;
  Input& input = engine_.input();
  glm::vec2 size(input.screenSize());
  input.setPointerButton(true);
  // The press is processed before the button goes up, as a single call after both would see only a
  // released button.
  events_.process(engine_.scene(), input.pointer(), size);
  input.setPointerButton(false);
  events_.process(engine_.scene(), input.pointer(), size);
}

UiClickResult UiSystem::click(std::string_view path, glm::vec2 at) {
  GameObject* object = engine_.scene().find(path);
  if (!object) return UiClickResult::NotFound;
  if (!object->activeInHierarchy()) return UiClickResult::Inactive;
  if (!object->getComponentInParent<Canvas>()) return UiClickResult::NotUnderPointer;

  glm::vec2 screen(engine_.input().screenSize());
  UiFrame frame = RectTransform::frameOf(*object, screen);
  // With a rect from (-50, -10) to (50, 10), at = (0.25, 0.5) gives the local point (-25, 0).
  glm::vec2 point = frame.toScreenPoint(frame.rect.min + (frame.rect.max - frame.rect.min) * at);
  if (point.x < 0 || point.y < 0 || point.x > screen.x || point.y > screen.y) return UiClickResult::NotUnderPointer;

  // Judged before any event is sent, so a handler that closes or destroys the control cannot alter
  // the answer.
  UiClickResult result = judgeClick(*object, UiEventSystem::raycast(engine_.scene(), point, screen));
  // The press follows even when the result is Covered or NotInteractable, so a covering element
  // can receive it. Two calls outside a frame leave one press, at the later point.
  engine_.input().setPointerPosition({point.x, screen.y - point.y});
  clickPending_ = true;
  if (engine_.inFrame()) processPointer();
  return result;
}

bool UiSystem::clickable(GameObject& control) const {
  if (!control.activeInHierarchy() || !control.getComponentInParent<Canvas>()) return false;
  glm::vec2 screen(engine_.input().screenSize());
  UiFrame frame = RectTransform::frameOf(control, screen);
  glm::vec2 centre = frame.toScreenPoint(frame.rect.center());
  if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) return false;
  return judgeClick(control, UiEventSystem::raycast(engine_.scene(), centre, screen)) == UiClickResult::Clicked;
}

UiClickResult UiSystem::judgeClick(GameObject& object, GameObject* hit) {
  if (!hit) return UiClickResult::NotUnderPointer;
  // The path may name a control or something on it (its label): what counts is that the
  // click reaches the control the path belongs to.
  constexpr unsigned kClickKinds = kPointerClick | kPointerDown;
  GameObject* control = UiEventSystem::handlerObject(&object, kClickKinds);
  // Both searches must end at the same control: a hit on a button's label counts for the button.
  // Without a handler, the object itself or something below it must be hit.
  bool reached = control ? UiEventSystem::handlerObject(hit, kClickKinds) == control
                         : hit == &object || hit->isDescendantOf(object);
  if (!reached) return UiClickResult::Covered;
  Selectable* selectable = control ? control->getComponent<Selectable>() : nullptr;
  // Tested after coverage, so a switched-off control under a panel reports Covered.
  if (selectable && !selectable->isInteractable()) return UiClickResult::NotInteractable;
  return UiClickResult::Clicked;
}

bool UiSystem::labelText(std::string_view path, std::string& text) const {
  GameObject* object = engine_.scene().find(path);
  if (!object) return false;
  Label* label = object->getComponentInChildren<Label>(true);
  if (!label) return false;
  text = label->text;
  return true;
}

}  // namespace eng
