/*
 * Schedules the removal once, at start, so changing DestroyTime afterwards has no effect.
 */
#include "missions/DestroyObject.h"

#include "engine/core/Scene.h"

void DestroyObject::describeFields(eng::FieldList<DestroyObject>& f) { f.add("DestroyTime", &DestroyObject::DestroyTime); }

void DestroyObject::onStart() { scene().destroy(gameObject(), float(DestroyTime)); }
