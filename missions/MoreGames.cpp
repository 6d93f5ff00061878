/*
 * Registers the address as a scene field and opens it unchanged on request.
 */
#include "missions/MoreGames.h"

#include "engine/core/UrlOpener.h"

void MoreGames::describeFields(eng::FieldList<MoreGames>& f) { f.add("URL", &MoreGames::URL); }

void MoreGames::URL_Open() { eng::UrlOpener::open(URL); }
