/*
 * Keeps a list of messages for the player and shows them in one banner over the current scene. As
 * an engine system it compares the active store's count of failed writes after each late update
 * and adds a message when the count has grown. The messages outlive a scene change but the banner
 * does not, so it is built again in the next scene while messages remain. Dismissing clears the
 * list and hides the banner.
 */
#include "app/PlayerNotices.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefsStore.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>

namespace drift {
namespace {

constexpr int kSortOrder = 200;  // above every scene canvas and the driving help
constexpr float kBannerHeight = 170.0f;

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  // The line break goes before each line but the first, so "a" and "b" give two lines with no
  // empty one at the end.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

eng::RectTransform& stretch(eng::GameObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                            glm::vec2 position, glm::vec2 size) {
  auto& rect = object.addComponent<eng::RectTransform>();
  rect.anchorMin = anchorMin;
  rect.anchorMax = anchorMax;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

}  // namespace

PlayerNotices::PlayerNotices(eng::Engine& engine) : engine_(engine) {
  // Failures counted before this object existed are the starting point and are not announced.
  failuresSeen_ = eng::activePrefs().failedWrites();
  engine_.addSystem(*this);
}

PlayerNotices::~PlayerNotices() { engine_.removeSystem(*this); }

std::string PlayerNotices::saveFailureMessage(const std::string& why) {
  return fmt::format("Progress could not be saved: {}. Nothing of that change was stored.", why);
}

void PlayerNotices::add(std::string message) {
  // The same text is listed once, so a write that keeps failing for one reason does not fill the
  // banner. After a dismissal the list is empty and the text can appear again.
  if (std::find(messages_.begin(), messages_.end(), message) == messages_.end()) messages_.push_back(std::move(message));
  show();
}

// Hidden rather than destroyed: the next message shows it again, and scripts can see it go.
void PlayerNotices::dismiss() {
  // Emptying the list is what keeps the banner away after the next scene load, since show returns
  // at once without messages.
  messages_.clear();
  if (eng::GameObject* banner = banner_.get()) banner->setActive(false);
}

void PlayerNotices::afterLateUpdate() { noteNewSaveFailures(); }

void PlayerNotices::noteNewSaveFailures() {
  const eng::PrefsStore& prefs = eng::activePrefs();
  // With 3 failures seen and a new store at 0, the mark drops to 0, so that store's first failure
  // is announced instead of being hidden until its fourth.
  if (prefs.failedWrites() < failuresSeen_) failuresSeen_ = prefs.failedWrites();  // another store took over
  if (prefs.failedWrites() == failuresSeen_) return;
  // Several failures since the last look give one message: going from 1 to 4 reports only the
  // latest reason.
  failuresSeen_ = prefs.failedWrites();
  add(saveFailureMessage(prefs.lastFailure()));
}

// The banner is an object of the scene being unloaded. Dropping the handle makes show build a new
// one, while messages_ is kept.
void PlayerNotices::sceneUnloading() { banner_.reset(); }

void PlayerNotices::sceneLoaded() {
  noteNewSaveFailures();  // a failure while the scene loaded
  show();
}

// Builds the banner in the current scene when it has none, and puts the messages in it.
void PlayerNotices::show() {
  if (messages_.empty()) return;
  eng::GameObject* banner = banner_.get();
  if (!banner) banner = &build();
  banner->setActive(true);
  // The path must match the object names given in build; if it finds no label, the text is left
  // unset.
  if (auto* label = banner->find("Panel/Message") ? banner->find("Panel/Message")->getComponent<eng::Label>() : nullptr)
    label->setText(joined(messages_));
}

// Creates the banner under its own canvas and remembers it in banner_. The message text is not set
// here: show fills it in right after, for a new banner and an old one alike.
eng::GameObject& PlayerNotices::build() {
  eng::Scene& scene = engine_.scene();
  eng::GameObject& root = scene.createObject("ProfileNotice");
  root.addComponent<eng::Canvas>().sortOrder = kSortOrder;

  eng::GameObject& panel = scene.createObject("Panel", &root);
  stretch(panel, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, kBannerHeight});
  auto& backdrop = panel.addComponent<eng::Image>();
  backdrop.color = {0.45f, 0.06f, 0.05f, 0.92f};
  backdrop.raycastTarget = false;  // only the button takes clicks: the screen below stays usable

  eng::GameObject& message = scene.createObject("Message", &panel);
  stretch(message, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {40.0f, 0.0f}, {-300.0f, -30.0f});
  auto& label = message.addComponent<eng::Label>();
  label.fontSize = 34;
  label.color = {1.0f, 1.0f, 1.0f, 1.0f};
  label.alignment = eng::TextAlignment::MiddleLeft;
  label.wrap = true;

  eng::GameObject& dismissButton = scene.createObject("Dismiss", &panel);
  stretch(dismissButton, {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-40.0f, 0.0f}, {180.0f, 90.0f});
  auto& face = dismissButton.addComponent<eng::Image>();
  face.color = {0.95f, 0.95f, 0.95f, 1.0f};
  auto& button = dismissButton.addComponent<eng::Button>();
  button.onClick.subscribe([this] { dismiss(); });
  eng::GameObject& caption = scene.createObject("Text", &dismissButton);
  auto& captionLabel = caption.addComponent<eng::Label>();
  captionLabel.text = "OK";
  captionLabel.fontSize = 40;
  captionLabel.fontStyle = eng::FontStyle::Bold;
  captionLabel.alignment = eng::TextAlignment::MiddleCenter;
  captionLabel.color = {0.2f, 0.05f, 0.05f, 1.0f};

  banner_.reset(&root);
  return root;
}

}  // namespace drift
