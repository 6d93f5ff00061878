/*
 * Only registers the mesh reference as a scene field; no size is computed.
 */
#include "missions/MeshSize.h"

void MeshSize::describeFields(eng::FieldList<MeshSize>& f) { f.add("meshFilter", &MeshSize::meshFilter); }
