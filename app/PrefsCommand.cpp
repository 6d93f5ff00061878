/*
 * Carries out one profile command given on the command line: it opens the store, picks the action
 * from the first argument and the argument count, and prints results to standard output and
 * complaints to standard error. The exit code is 0 when done, 1 when the profile cannot be used,
 * refuses a change or lacks the key, and 2 for a malformed command. The store is opened before the
 * verb is examined, so even an unknown verb first needs a profile that opens.
 */
#include "app/PrefsCommand.h"

#include "app/Profile.h"

#include <fmt/format.h>

#include <cstdio>
#include <limits>

namespace drift {
namespace {

// The {} format gives the shortest text that reads back as the same float, so 0.1f prints as 0.1.
std::string valueText(const eng::PrefValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return fmt::format("{}", *f);
  return std::get<std::string>(value);
}

int usage() {
  std::fprintf(stderr, "usage: drift prefs list | get KEY | set KEY int|float|string VALUE | reset --yes\n");
  return 2;
}

// Assigns out only on success. Text that is no number, or too large for the parser, makes the
// standard functions throw, which counts as a plain refusal.
bool parseValue(const std::string& kind, const std::string& text, eng::PrefValue& out) {
  try {
    std::size_t used = 0;
    if (kind == "int") {
      long long v = std::stoll(text, &used);
      // "12abc" stops with used at 2 of 5 characters and is refused; 2147483648 fits a long long
      // but fails the 32-bit bound instead of wrapping.
      if (used != text.size() || v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        return false;
      out = std::int32_t(v);
      return true;
    }
    if (kind == "float") {
      float v = std::stof(text, &used);
      if (used != text.size()) return false;
      out = v;
      return true;
    }
  } catch (...) {
    return false;
  }
  if (kind == "string") {
    out = text;
    return true;
  }
  return false;
}

}  // namespace

int runPrefsCommand(const std::string& profileDir, const std::vector<std::string>& args) {
  if (args.empty()) return usage();
  std::string notice;  // printed by openProfile already
  auto store = openProfile(profileDir, notice);
  if (!store) return 1;
  const std::string& verb = args[0];
  if (verb == "list" && args.size() == 1) {
    for (auto& entry : store->entries())
      std::printf("%s\t%s\t%s\n", entry.key.c_str(), eng::prefKindName(entry.value), valueText(entry.value).c_str());
    return 0;
  }
  if (verb == "get" && args.size() == 2) {
    const eng::PrefValue* value = store->find(args[1]);
    if (!value) {
      std::fprintf(stderr, "drift: no key \"%s\" in the profile\n", args[1].c_str());
      return 1;
    }
    std::printf("%s\n", valueText(*value).c_str());
    return 0;
  }
  if (verb == "set" && args.size() == 4) {
    eng::PrefValue value;
    if (!parseValue(args[2], args[3], value)) {
      std::fprintf(stderr, "drift: \"%s\" is not a valid %s\n", args[3].c_str(), args[2].c_str());
      return 2;
    }
    if (!store->write(args[1], value)) {
      std::fprintf(stderr, "drift: the profile refused the write of \"%s\"\n", args[1].c_str());
      return 1;
    }
    return 0;
  }
  // Matched on the verb alone, so a reset without --yes gets the confirmation hint and not the
  // general usage text.
  if (verb == "reset") {
    if (args.size() != 2 || args[1] != "--yes") {
      std::fprintf(stderr, "drift: reset moves the whole profile aside; confirm with: drift prefs reset --yes\n");
      return 2;
    }
    eng::SqlitePrefsStore::OpenReport report;
    if (!store->reset(report)) {
      std::fprintf(stderr, "drift: %s\n", report.error.c_str());
      return 1;
    }
    std::printf("%s\n", report.notice.c_str());
    return 0;
  }
  return usage();
}

}  // namespace drift
