#pragma once
// The pop-up message panel of a scene: the shop and the car purchase ask it to say that the
// player cannot afford something. Each message closes every panel again three seconds of
// game time later; the timers are never cancelled, so the first one to end closes a later
// message too.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

#include <span>
#include <string>

namespace eng {
class Label;
}

class Vexa_InfoDisplayer : public eng::Component, public eng::SceneSingleton<Vexa_InfoDisplayer> {
 public:
  enum class InfoType { NotEnoughMoney = 0, Rewarded = 1, Info = 2 };
  static constexpr float kCloseDelay = 3.0f;  // seconds of game time

  eng::Ref<eng::GameObject> notEnoughMoney, reward, info;
  eng::Ref<eng::Label> notEnoughMoneyDescText, rewardDescText, infoDescText;

  static void describeFields(eng::FieldList<Vexa_InfoDisplayer>& f);

  // title is accepted for the callers' sake; no panel shows one.
  void ShowInfo(const std::string& title, const std::string& description, InfoType type);
  void CloseInfo();

  void onCreated() override;

 private:
  eng::Routine CloseInfoDelayed();
};

std::span<const char* const> enumNames(Vexa_InfoDisplayer::InfoType);
