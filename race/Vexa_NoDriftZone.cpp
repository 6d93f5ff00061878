/*
 * Describes the zone's one field; the zone itself runs no logic.
 */
#include "race/Vexa_NoDriftZone.h"

void Vexa_NoDriftZone::describeFields(eng::FieldList<Vexa_NoDriftZone>& f) { f.add("speedLimit", &Vexa_NoDriftZone::speedLimit); }
