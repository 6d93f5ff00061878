/*
 * Turns successive pointer states into events for the handlers on scene objects. Each step
 * raycasts for the topmost object, updates the hover chain, then handles a press, a held move or a
 * release, depending on how the button differs from the previous step. A press fixes the objects
 * that will get the up, click and drag events, and these stay the same until the release, wherever
 * the pointer goes.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

#include <algorithm>

namespace eng {

// The walk overwrites the result at each match, so the last one visited wins; this relies on
// UiTree visiting what is drawn on top later.
GameObject* UiEventSystem::raycast(const Scene& scene, glm::vec2 uiPoint, glm::vec2 screen) {
  GameObject* top = nullptr;
  UiTree::walk(scene, screen, [&](const UiVisit& v) {
    if (!v.blocksRaycasts) return;
    for (Graphic* g : v.object.getComponents<Graphic>())
      if (g->raycastTarget && g->isActiveAndEnabled() && v.frame.containsScreenPoint(uiPoint)) top = &v.object;
  });
  return top;
}

// The list is complete before any handler is called, so a handler that changes the object's
// components does not disturb this loop.
static std::vector<PointerHandler*> handlersOn(GameObject& object, unsigned kind) {
  std::vector<PointerHandler*> found;
  for (auto& c : object.components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && (h->handledPointerEvents() & kind)) found.push_back(h);
  return found;
}

GameObject* UiEventSystem::handlerObject(GameObject* from, unsigned kind) {
  for (GameObject* o = from; o; o = o->parent())
    if (!handlersOn(*o, kind).empty()) return o;
  return nullptr;
}

template <class Call>
static void send(GameObject* object, unsigned kind, Call call) {
  if (!object) return;
  for (PointerHandler* h : handlersOn(*object, kind)) call(*h);
}

void UiEventSystem::process(const Scene& scene, const Input::Pointer& pointer, glm::vec2 screen) {
  PointerEvent e;
  e.position = {pointer.position.x, screen.y - pointer.position.y};
  // The position of the last press; press() replaces it in its own copy of the event.
  e.pressPosition = pressPosition_;
  GameObject* hit = pointer.present ? raycast(scene, e.position, screen) : nullptr;

  updateHover(hit, e);
  if (pointer.down && !wasDown_) press(hit, e);
  if (pointer.down && wasDown_) moveWhilePressed(e);
  if (!pointer.down && wasDown_) release(hit, e);
  // Updated last, since the three tests above compare against the previous step. The step of a
  // press therefore sends no drag, and neither does the step of a release.
  wasDown_ = pointer.down;
}

// Compares the old and new chains of hit object and parents. Moving from one button to its sibling
// in a panel sends exit to the first and enter to the second, and nothing to the panel, which is
// in both chains. Exits run from the inside out, enters from the outside in.
void UiEventSystem::updateHover(GameObject* hit, const PointerEvent& e) {
  std::vector<GameObject*> now;
  for (GameObject* o = hit; o; o = o->parent()) now.push_back(o);
  std::vector<GameObject*> before;
  for (auto& ref : hoverChain_)
    if (GameObject* o = ref.get()) before.push_back(o);

  auto contains = [](const std::vector<GameObject*>& list, GameObject* o) { return std::find(list.begin(), list.end(), o) != list.end(); };
  for (GameObject* o : before)
    if (!contains(now, o)) send(o, kPointerExit, [&](PointerHandler& h) { h.onPointerExit(e); });
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (!contains(before, *it)) send(*it, kPointerEnter, [&](PointerHandler& h) { h.onPointerEnter(e); });

  hoverChain_.clear();
  for (GameObject* o : now) hoverChain_.emplace_back(o);
}

void UiEventSystem::press(GameObject* hit, const PointerEvent& event) {
  PointerEvent e = event;
  pressPosition_ = lastDragPosition_ = e.pressPosition = e.position;
  pressTarget_.reset(handlerObject(hit, kPointerDown));
  clickTarget_.reset(handlerObject(hit, kPointerClick));
  // Either bit is enough to become the drag target; handling only the end of a drag is not.
  dragTarget_.reset(handlerObject(hit, kDrag | kBeginDrag));
  dragging_ = false;
  // Pressing where nothing selectable lies passes null, which clears the selection.
  select(handlerObject(hit, kSelect));
  send(pressTarget_.get(), kPointerDown, [&](PointerHandler& h) { h.onPointerDown(e); });
}

void UiEventSystem::moveWhilePressed(const PointerEvent& event) {
  GameObject* target = dragTarget_.get();
  if (!target) return;
  PointerEvent e = event;
  if (!dragging_) {
    if (glm::distance(e.position, pressPosition_) < dragThreshold) return;
    dragging_ = true;
    e.dragging = true;
    send(target, kBeginDrag, [&](PointerHandler& h) { h.onBeginDrag(e); });
  }
  if (e.position == lastDragPosition_) return;
  e.dragging = true;
  // The first delta counts from the press, so the travel spent reaching the threshold is not lost:
  // pressed at x 100, still silent at 103, a move to 106 begins the drag and sends a delta of 6.
  e.delta = e.position - lastDragPosition_;
  lastDragPosition_ = e.position;
  send(target, kDrag, [&](PointerHandler& h) { h.onDrag(e); });
}

void UiEventSystem::release(GameObject* hit, const PointerEvent& event) {
  PointerEvent e = event;
  e.dragging = dragging_;
  send(pressTarget_.get(), kPointerUp, [&](PointerHandler& h) { h.onPointerUp(e); });
  // A click counts when it ends on the control it started on, even after a small drag.
  GameObject* clickTarget = clickTarget_.get();
  // Comparing handler objects rather than hit objects lets a press on a button's label and a
  // release on its icon count as a click.
  if (clickTarget && clickTarget == handlerObject(hit, kPointerClick))
    send(clickTarget, kPointerClick, [&](PointerHandler& h) { h.onPointerClick(e); });
  if (dragging_) send(dragTarget_.get(), kEndDrag, [&](PointerHandler& h) { h.onEndDrag(e); });
  pressTarget_.reset();
  clickTarget_.reset();
  dragTarget_.reset();
  dragging_ = false;
}

void UiEventSystem::select(GameObject* object) {
  if (selected_.get() == object) return;
  send(selected_.get(), kSelect, [](PointerHandler& h) { h.onDeselect(); });
  // During onDeselect selected() still gives the old object; during onSelect it gives the new one.
  selected_.reset(object);
  send(object, kSelect, [](PointerHandler& h) { h.onSelect(); });
}

// Sends no exit, deselect or end-drag events. A button still held down afterwards is taken as a
// new press by the next process().
void UiEventSystem::reset() {
  hoverChain_.clear();
  pressTarget_.reset();
  clickTarget_.reset();
  dragTarget_.reset();
  selected_.reset();
  wasDown_ = dragging_ = false;
}

}  // namespace eng
