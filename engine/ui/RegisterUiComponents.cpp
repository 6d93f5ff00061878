/*
 * Binds each component type to the string that names it in scene files. The strings act as keys,
 * so changing one cuts off the scenes that still use the old name; a new component needs its own
 * line here.
 */
#include "engine/ui/RegisterUiComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace eng {

void registerUiComponents(ComponentRegistry& registry) {
  registry.add<Canvas>("Canvas");
  registry.add<CanvasGroup>("CanvasGroup");
  registry.add<RectTransform>("RectTransform");
  registry.add<Image>("Image");
  registry.add<Label>("Label");
  registry.add<Button>("Button");
  registry.add<Toggle>("Toggle");
  registry.add<ToggleGroup>("ToggleGroup");
  registry.add<Slider>("Slider");
}

}  // namespace eng
