#include "ui/FocusOnShow.h"

#include "engine/ui/UiSystem.h"

void FocusOnShow::describeFields(eng::FieldList<FocusOnShow>& f) { f.add("controls", &FocusOnShow::controls); }

void FocusOnShow::onEnabled() { offerPending_ = true; }

// A frame after the panel appeared: while it is being shown its items are not enabled yet.
void FocusOnShow::onUpdate() {
  if (!offerPending_) return;
  offerPending_ = false;
  eng::UiSystem* ui = eng::UiSystem::current();
  if (!ui) return;
  for (auto& control : controls)
    if (control && ui->offerKeyFocus(*control)) return;
}
