/*
 * Fills the caller's registry in one pass, pairing each component class with a string that repeats
 * its name; the slide animation and the skip-intro switch also expose one method each by name.
 */
#include "ui/RegisterUiBehaviours.h"

#include "ui/Vexa_ButtonSlideAnimation.h"
#include "ui/Vexa_Prop.h"
#include "ui/Vexa_SetFOVFromAnim.h"
#include "ui/Vexa_TextToCameraRotation.h"
#include "ui/Vexa_UIKeyEnter.h"
#include "ui/Vexa_UIShowInfoOnMouseEnter.h"
#include "ui/Vexa_UISkipIntro.h"
#include "ui/Vexa_VehicleShadow.h"
#include "ui/ControlsFooter.h"
#include "ui/FocusOnShow.h"
#include "ui/VerticalStack.h"

void registerUiBehaviours(eng::ComponentRegistry& registry) {
  registry.add<Vexa_ButtonSlideAnimation>("Vexa_ButtonSlideAnimation");
  // The quoted name is separate from the C++ one, so renaming the method must leave this text
  // alone for controls that call it.
  registry.addAction<Vexa_ButtonSlideAnimation>("Vexa_ButtonSlideAnimation", "Animate", &Vexa_ButtonSlideAnimation::Animate);
  registry.add<Vexa_UIShowInfoOnMouseEnter>("Vexa_UIShowInfoOnMouseEnter");
  registry.add<Vexa_UISkipIntro>("Vexa_UISkipIntro");
  // OnClick stores the toggle's state as it stands and flips nothing, so it must run after the
  // toggle has changed.
  registry.addAction<Vexa_UISkipIntro>("Vexa_UISkipIntro", "OnClick", &Vexa_UISkipIntro::OnClick);
  registry.add<Vexa_UIKeyEnter>("Vexa_UIKeyEnter");
  registry.add<Vexa_TextToCameraRotation>("Vexa_TextToCameraRotation");
  registry.add<Vexa_SetFOVFromAnim>("Vexa_SetFOVFromAnim");
  registry.add<Vexa_VehicleShadow>("Vexa_VehicleShadow");
  registry.add<ControlsFooter>("ControlsFooter");
  registry.add<FocusOnShow>("FocusOnShow");
  registry.add<VerticalStack>("VerticalStack");
  registry.add<Vexa_Prop>("Vexa_Prop");
}
