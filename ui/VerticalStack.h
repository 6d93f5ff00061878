#pragma once
// A card whose items change with what is being played (a free ride's Finish button where a
// timed race has its switches): the shown items are laid out top to bottom in the order of
// the children, `spacing` apart, and the card grows or shrinks to hold them, so hiding one
// leaves no empty band and showing one never spills over the edge. Items keep their own
// widths and sideways places; each should be anchored and pivoted at its top edge, as the
// stack only sets how far down it starts.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class VerticalStack : public eng::Component {
 public:
  float paddingTop = 30;
  float paddingBottom = 30;
  float spacing = 20;

  static void describeFields(eng::FieldList<VerticalStack>& f);

  void onEnabled() override;
  // Items are shown and hidden by other components as the card opens, in any order: the
  // stack settles after all of them, before the card is drawn.
  void onLateUpdate() override;

  // Places the shown items and sizes the card; returns the card's new height.
  float layOut();
};
