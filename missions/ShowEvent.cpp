/*
 * Invokes the scene's onShow calls whenever the component becomes enabled.
 */
#include "missions/ShowEvent.h"

void ShowEvent::describeFields(eng::FieldList<ShowEvent>& f) { f.add("onShow", &ShowEvent::onShow); }

void ShowEvent::onEnabled() { onShow.invoke(); }
