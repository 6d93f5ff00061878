#include "ui/Vexa_UIKeyEnter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void Vexa_UIKeyEnter::describeFields(eng::FieldList<Vexa_UIKeyEnter>& f) {
  f.add("inputName", &Vexa_UIKeyEnter::inputName);
}

void Vexa_UIKeyEnter::onStart() {
  button.reset(gameObject().getComponent<eng::Button>());
  if (!button)
    eng::log::errorf("Vexa_UIKeyEnter on \"{}\": no Button on the object for \"{}\" to press", gameObject().path(),
                     inputName);
}

// Straight to the listeners, as a shortcut should work even while the button is greyed out.
void Vexa_UIKeyEnter::onUpdate() {
  if (button && scene().engine().input().buttonDown(inputName)) button->onClick.invoke();
}
