// A stored text from the fuzzer, read back as the game reads its arrays and colours: Base64
// decoding must agree with encoding wherever it accepts the text, and the typed readers must
// return a whole array or none.
#include "engine/core/PrefsStore.h"
#include "engine/core/Log.h"
#include "profile/Base64.h"
#include "profile/TypedPrefs.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static eng::MemoryPrefsStore store;
  static bool quiet = (eng::log::setEchoToStderr(false), true);
  (void)quiet;
  eng::setActivePrefs(&store);
  std::string_view text(reinterpret_cast<const char*>(data), size);

  // Accepted text stands for bytes whose own encoding reads back as the same bytes (the decoder
  // may accept non-zero bits under the padding, which RFC 4648 allows).
  if (auto bytes = Base64::decode(text)) {
    auto again = Base64::decode(Base64::encode(*bytes));
    if (!again || *again != *bytes) std::abort();
  }
  std::vector<std::uint8_t> raw(data, data + size);
  auto back = Base64::decode(Base64::encode(raw));
  if (!back || *back != raw) std::abort();

  store.setString("Fuzz", text);
  std::vector<std::int32_t> ints = TypedPrefs::LoadIntArray("Fuzz");
  std::vector<float> floats = TypedPrefs::LoadFloatArray("Fuzz");
  TypedPrefs::LoadColor("Fuzz", glm::vec4(0.5f));
  if (!ints.empty() && !floats.empty()) std::abort();  // one type byte: never both
  if (!ints.empty()) {
    TypedPrefs::StoreIntArray("Back", ints);
    if (TypedPrefs::LoadIntArray("Back") != ints) std::abort();
  }
  eng::setActivePrefs(nullptr);
  return 0;
}
