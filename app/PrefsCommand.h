#pragma once
// `drift prefs list | get KEY | set KEY int|float|string VALUE | reset --yes`
#include <string>
#include <vector>

namespace drift {

int runPrefsCommand(const std::string& profileDir, const std::vector<std::string>& args);

}  // namespace drift
