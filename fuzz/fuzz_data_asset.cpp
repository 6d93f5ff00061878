// A data asset file from the fuzzer, read as each of the game's four data asset types (a file
// of another type is refused by its "type", so the corpus holds one of each).
#include "FuzzContent.h"
#include "profile/Vexa_Ads.h"
#include "profile/Vexa_PlayerCars.h"
#include "profile/Vexa_SelectableWheels.h"
#include "profile/Vexa_Settings.h"

namespace {
template <class T>
void loadAs(eng::Assets& assets) {
  try {
    T::loadAsset(assets, "data/Fuzz.json");
  } catch (const eng::ContentError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Content& content = fuzz::content();
  content.write("data/Fuzz.json", fuzz::text(data, size));
  eng::Assets& assets = content.engine().assets();
  loadAs<Vexa_Settings>(assets);
  loadAs<Vexa_PlayerCars>(assets);
  loadAs<Vexa_SelectableWheels>(assets);
  loadAs<Vexa_Ads>(assets);
  assets.clearCache();
  return 0;
}
