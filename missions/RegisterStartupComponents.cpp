/*
 * Names the start-up components for scene data and has the attribution instances dropped between
 * runs.
 */
#include "missions/RegisterStartupComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RunState.h"
#include "missions/AdMobRewardCheck.h"
#include "missions/ConsentQuestion.h"
#include "missions/Link.h"
#include "missions/MeshSize.h"
#include "missions/MoreGames.h"
#include "missions/TInit.h"
#include "services/Attribution.h"

void registerStartupComponents(eng::ComponentRegistry& registry) {
  // The attribution service's instances live for one run: the next one connects afresh.
  eng::addRunStateReset("attribution", [] { services::Attribution::resetAll(); });
  registry.add<TInit>("TInit");
  // Bind this to an event that follows the consent answer: an undefined answer counts as opting
  // in, so an earlier call would connect the player as opted in.
  registry.addAction<TInit>("TInit", "InitAttribution", &TInit::InitAttribution);
  registry.add<Link>("Link");
  // The extra template argument is the type of the one value the action takes, here a text.
  registry.addAction<Link, std::string>("Link", "URL_PP", &Link::URL_PP);
  registry.add<MoreGames>("MoreGames");
  registry.addAction<MoreGames>("MoreGames", "URL_Open", &MoreGames::URL_Open);
  // This type and MeshSize get no actions, so scenes can only place them.
  registry.add<AdMobRewardCheck>("AdMobRewardCheck");
  registry.add<MeshSize>("MeshSize");
  registry.add<ConsentQuestion>("ConsentQuestion");
  registry.addAction<ConsentQuestion>("ConsentQuestion", "Accept", &ConsentQuestion::Accept);
  registry.addAction<ConsentQuestion>("ConsentQuestion", "Deny", &ConsentQuestion::Deny);
}
