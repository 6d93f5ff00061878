/*
 * Keeps what is held apart from what changed this frame: setters compare a new state with the held
 * one, and only a real change marks a key or the pointer as gone down or up. Those marks and the
 * scroll last until beginFrame; held keys and axes carry over. Buttons are answered from their
 * bound keys.
 */
#include "engine/input/Input.h"

namespace eng {

void Input::setKey(std::string_view name, bool down) {
  std::string key(name);
  bool wasDown = held_.count(key) > 0;
  // A repeated down for a held key changes nothing, so it gives no second keyDown. A key pressed
  // and released within one frame ends up in both sets, with key() already false.
  if (down && !wasDown) {
    held_.insert(key);
    wentDown_.insert(key);
  } else if (!down && wasDown) {
    held_.erase(key);
    wentUp_.insert(key);
  }
}

// Most frames nothing went down or up and little is held: an empty set is answered without
// hashing the name.
bool Input::key(std::string_view name) const { return !held_.empty() && held_.count(name) > 0; }
bool Input::keyDown(std::string_view name) const { return !wentDown_.empty() && wentDown_.count(name) > 0; }
bool Input::keyUp(std::string_view name) const { return !wentUp_.empty() && wentUp_.count(name) > 0; }

void Input::bindButton(std::string_view button, std::string_view keyName) {
  buttonKeys_.emplace(std::string(button), std::string(keyName));
}

template <class Test>
static bool anyKeyOfButton(const std::unordered_multimap<std::string, std::string>& bindings,
                           std::string_view button, Test test) {
  auto [begin, end] = bindings.equal_range(std::string(button));
  for (auto it = begin; it != end; ++it)
    if (test(it->second)) return true;
  return false;
}

bool Input::button(std::string_view name) const {
  return anyKeyOfButton(buttonKeys_, name, [this](const std::string& k) { return key(k); });
}
bool Input::buttonDown(std::string_view name) const {
  return anyKeyOfButton(buttonKeys_, name, [this](const std::string& k) { return keyDown(k); });
}
// With two keys bound, releasing one answers true here even while the other keeps button() true.
bool Input::buttonUp(std::string_view name) const {
  return anyKeyOfButton(buttonKeys_, name, [this](const std::string& k) { return keyUp(k); });
}

void Input::setAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }

float Input::axis(std::string_view name) const {
  auto it = axes_.find(std::string(name));
  return it == axes_.end() ? 0.0f : it->second;
}

void Input::setPointerPosition(glm::vec2 position) {
  pointer_.position = position;
  pointer_.present = true;
}

void Input::setPointerButton(bool down) {
  if (down && !pointer_.down) pointer_.wentDown = true;
  if (!down && pointer_.down) pointer_.wentUp = true;
  pointer_.down = down;
}

void Input::beginFrame() {
  wentDown_.clear();
  wentUp_.clear();
  pointer_.wentDown = pointer_.wentUp = false;
  scroll_ = 0;
}

void Input::releaseAll() {
  // Has to come before held_ is cleared, so each held key still reports going up.
  for (auto& key : held_) wentUp_.insert(key);
  held_.clear();
  if (pointer_.down) pointer_.wentUp = true;
  pointer_.down = false;
}

}  // namespace eng
