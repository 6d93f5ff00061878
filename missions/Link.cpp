/*
 * Passes the caller's address to the opener unchanged and keeps no state.
 */
#include "missions/Link.h"

#include "engine/core/UrlOpener.h"

void Link::URL_PP(std::string Ru) { eng::UrlOpener::open(Ru); }
