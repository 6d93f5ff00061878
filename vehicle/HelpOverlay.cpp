/*
 * Builds the controls page from the bindings table and keeps its visibility in step with a flag.
 * setShown only records the wish; refresh acts on it, so it has to be called afterwards for a
 * change to appear. The page is built on the first refresh that wants it shown, and again if its
 * root object has gone; otherwise it is just switched on or off.
 */
#include "vehicle/HelpOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "vehicle/DrivingBindings.h"

#include <fmt/format.h>

#include <string>

namespace veh {

namespace {
std::string keysText(const DrivingBinding& binding) {
  std::string text(binding.keys[0]);
  if (!binding.keys[1].empty()) text += fmt::format(" or {}", binding.keys[1]);
  return text;
}

eng::Label& addLabel(eng::Scene& scene, eng::GameObject& parent, const std::string& name, const std::string& text,
                     glm::vec2 position, float size, eng::FontStyle style) {
  eng::GameObject& object = scene.createObject(name, &parent);
  auto& rect = object.addComponent<eng::RectTransform>();
  // Anchor and pivot share the parent's top left corner, so positions count from there and a
  // negative y moves down.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.0f, 1.0f};
  rect.anchoredPosition = position;
  rect.sizeDelta = {1000.0f, size * 1.4f};
  auto& label = object.addComponent<eng::Label>();
  label.text = text;
  label.fontSize = size;
  label.fontStyle = style;
  label.wrap = false;
  return label;
}
}  // namespace

void HelpOverlay::setShown(bool shown) { shown_ = shown; }

void HelpOverlay::refresh(eng::Scene& scene) {
  eng::GameObject* root = root_.get();
  if (!root && !shown_) return;  // never build a page nobody asked for
  if (!root) root = &build(scene);
  // A freshly built page passes through here too, and setActive is called only on an actual
  // change.
  if (root->activeSelf() != shown_) root->setActive(shown_);
}

eng::GameObject& HelpOverlay::build(eng::Scene& scene) {
  eng::GameObject& root = scene.createObject("DrivingHelp");
  root.addComponent<eng::Canvas>().sortOrder = 100;
  eng::GameObject& panel = scene.createObject("Panel", &root);
  auto& rect = panel.addComponent<eng::RectTransform>();
  // Low on the screen, so that a race's drift figures at the top stay readable under it.
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.0f};
  rect.anchoredPosition = {0.0f, 40.0f};
  rect.sizeDelta = {1100.0f, 640.0f};
  auto& backdrop = panel.addComponent<eng::Image>();
  backdrop.color = {0.0f, 0.0f, 0.0f, 0.72f};
  backdrop.raycastTarget = false;  // a help page must not swallow clicks meant for the game

  addLabel(scene, panel, "Title", "Driving controls", {50, -40}, 52, eng::FontStyle::Bold);
  addLabel(scene, panel, "Keyboard", "Keyboard", {500, -120}, 30, eng::FontStyle::Bold);
  addLabel(scene, panel, "Gamepad", "Gamepad", {780, -120}, 30, eng::FontStyle::Bold);
  // Rows are 58 apart and 44.8 tall (32 * 1.4). The eighth starts at -576 and ends at -620.8,
  // inside the 640 high panel; a ninth would run past its bottom edge.
  float y = -170;
  for (const DrivingBinding& binding : kDrivingBindings) {
    addLabel(scene, panel, std::string(binding.action), std::string(binding.action), {50, y}, 32, eng::FontStyle::Normal);
    addLabel(scene, panel, std::string(binding.action) + " keys", keysText(binding), {500, y}, 32, eng::FontStyle::Normal);
    addLabel(scene, panel, std::string(binding.action) + " pad", std::string(binding.gamepad), {780, y}, 32,
             eng::FontStyle::Normal);
    y -= 58;
  }
  // Remembering the root is what stops the next refresh from building a second page.
  root_.reset(&root);
  return root;
}

}  // namespace veh
