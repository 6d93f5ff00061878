#include "app/ComponentCatalog.h"

#include "engine/core/ComponentRegistry.h"

namespace drift {

void registerAllComponents(eng::ComponentRegistry& registry) { (void)registry; }

}  // namespace drift
