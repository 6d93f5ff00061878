/*
 * Each method only writes its object's active flag; Toggle writes the opposite of activeSelf.
 */
#include "engine/ui/PanelSwitch.h"

#include "engine/core/GameObject.h"

namespace eng {

void PanelSwitch::Show() { gameObject().setActive(true); }
void PanelSwitch::Hide() { gameObject().setActive(false); }
void PanelSwitch::Toggle() { gameObject().setActive(!gameObject().activeSelf()); }

}  // namespace eng
