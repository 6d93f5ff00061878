/*
 * Shows one of three message panels with its text, then lets a named routine hide all three after
 * kCloseDelay. Panels and labels may be left unassigned, as both helpers skip null. The routine
 * has to be registered in onCreated before ShowInfo can start it.
 */
#include "race/Vexa_InfoDisplayer.h"

#include "engine/ui/Label.h"

namespace {
// Indexed by the enum's value, so the order has to follow InfoType.
const char* const kInfoTypeNames[] = {"NotEnoughMoney", "Rewarded", "Info"};

void show(eng::GameObject* panel, bool shown) {
  if (panel) panel->setActive(shown);
}
void say(eng::Label* label, const std::string& text) {
  if (label) label->setText(text);
}
}  // namespace

std::span<const char* const> enumNames(Vexa_InfoDisplayer::InfoType) { return kInfoTypeNames; }

void Vexa_InfoDisplayer::describeFields(eng::FieldList<Vexa_InfoDisplayer>& f) {
  using D = Vexa_InfoDisplayer;
  f.add("notEnoughMoney", &D::notEnoughMoney)
      .add("reward", &D::reward)
      .add("info", &D::info)
      .add("notEnoughMoneyDescText", &D::notEnoughMoneyDescText)
      .add("rewardDescText", &D::rewardDescText)
      .add("infoDescText", &D::infoDescText);
}

void Vexa_InfoDisplayer::onCreated() {
  // The name must stay the same as the one ShowInfo passes to startRoutine.
  registerRoutine("CloseInfoDelayed", [this] { return CloseInfoDelayed(); });
}

void Vexa_InfoDisplayer::ShowInfo(const std::string& /*title*/, const std::string& description, InfoType type) {
  switch (type) {
    case InfoType::NotEnoughMoney:
      show(notEnoughMoney.get(), true);
      say(notEnoughMoneyDescText.get(), description);
      break;
    case InfoType::Rewarded:
      show(reward.get(), true);
      say(rewardDescText.get(), description);
      break;
    case InfoType::Info:
      // No caller asks for this kind; the general panel shows it, so that it is not lost.
      show(info.get(), true);
      say(infoDescText.get(), description);
      break;
  }
  startRoutine("CloseInfoDelayed");
}

void Vexa_InfoDisplayer::CloseInfo() { show(notEnoughMoney.get(), false); }

// It is not told which message started it, so it hides every panel; hiding one already hidden
// changes nothing.
eng::Routine Vexa_InfoDisplayer::CloseInfoDelayed() {
  co_await eng::WaitSeconds{kCloseDelay};
  show(notEnoughMoney.get(), false);
  show(reward.get(), false);
  show(info.get(), false);
}
