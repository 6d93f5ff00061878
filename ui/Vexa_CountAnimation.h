#pragma once
// Makes a label count up from 0 to the number it showed, at 1000 a second of real time, so
// that it runs on while the game is paused. The results page primes it with the message
// "GetNumber"; the sliding panel it sits in starts it on arrival and waits for its end.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

namespace eng {
class Label;
}

class Vexa_CountAnimation : public eng::Component {
 public:
  static constexpr float kUnitsPerSecond = 1000.0f;

  eng::Ref<eng::Label> text;
  std::string originalText;
  float originalValue = 0;  // the goal
  float targetValue = 0;    // shown while counting
  bool actNow = false;
  bool endedAnimation = false;

  static void describeFields(eng::FieldList<Vexa_CountAnimation>& f);

  void GetNumber();
  void Count();

  void onCreated() override;
  void onUpdate() override;
  void onMessage(std::string_view name) override;

 private:
  void finishCount();
};
