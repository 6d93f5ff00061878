/*
 * Loads the general settings asset and lists the fields it can set. Instance looks it up under the
 * name "Settings", and its result can be null, which Vexa_API answers with start amounts of its
 * own.
 */
#include "profile/Vexa_Settings.h"

#include "profile/DataAsset.h"

const Vexa_Settings* Vexa_Settings::Instance() { return drift::dataAssetInstance<Vexa_Settings>("Settings"); }

std::shared_ptr<Vexa_Settings> Vexa_Settings::loadAsset(eng::Assets& assets, const std::string& name) {
  return drift::readDataAsset<Vexa_Settings>(assets, name, "Vexa_Settings");
}

// Each string is the field's name in the asset and is separate from the member's name, so a new
// setting needs a line here as well as a member. Only driftTime has a range; the other numbers,
// such as startCurrency, are given none here.
void Vexa_Settings::describeFields(eng::FieldList<Vexa_Settings>& f) {
  f.add("startCurrency", &Vexa_Settings::startCurrency)
      .add("startDiamonds", &Vexa_Settings::startDiamonds)
      .add("driftPointsMP", &Vexa_Settings::driftPointsMP)
      .add("driftTime", &Vexa_Settings::driftTime, eng::Range::above(0))  // the combo bar divides by it
      .add("resetDriftPointsAfterCollision", &Vexa_Settings::resetDriftPointsAfterCollision)
      .add("minimumCollision", &Vexa_Settings::minimumCollision)
      .add("countingPointsAudioClip", &Vexa_Settings::countingPointsAudioClip)
      .add("labelSlideAudioClip", &Vexa_Settings::labelSlideAudioClip)
      .add("crashedAudioClips", &Vexa_Settings::crashedAudioClips)
      .add("mainMenuSoundtrack", &Vexa_Settings::mainMenuSoundtrack)
      .add("gameplaySoundtrack", &Vexa_Settings::gameplaySoundtrack)
      .add("ignoreLayers", &Vexa_Settings::ignoreLayers)
      .add("disablePostProcessingOnMobile", &Vexa_Settings::disablePostProcessingOnMobile)
      .add("disableAntiAliasingOnMobile", &Vexa_Settings::disableAntiAliasingOnMobile);
}
