/*
 * Stores a garage purchase and, if the store refuses it, logs the reason and shows it to the
 * player.
 */
#include "garage/GaragePurchase.h"

#include "engine/core/Log.h"
#include "profile/Vexa_API.h"
#include "race/Vexa_InfoDisplayer.h"

namespace garage {

bool commitPurchase(eng::PrefsBatch& batch, const std::string& what) {
  if (Vexa_API::Commit(batch)) return true;
  const std::string& reason = batch.store().lastFailure();
  eng::log::errorf("the purchase of {} could not be stored ({}); nothing was charged", what, reason);
  // The pop-up is optional: without a displayer the failure is still logged and false is still
  // returned.
  if (auto* info = Vexa_InfoDisplayer::Instance())
    info->ShowInfo("Purchase Failed", "The purchase could not be saved: " + reason + ". Nothing was charged.",
                   Vexa_InfoDisplayer::InfoType::Info);
  return false;
}

}  // namespace garage
