#pragma once
// The scenes of the game in build order (assets/build.json): index, name, kind, file.
#include <string>
#include <vector>

namespace eng {

class Assets;

struct BuildEntry {
  int index;
  std::string name;
  std::string kind;  // "menu", "drift", "mission", "levels", ...
  std::string file;  // relative to the assets folder
};

class BuildList {
 public:
  // Throws ContentError for a missing or malformed build.json.
  static BuildList load(const Assets& assets);
  const std::vector<BuildEntry>& entries() const { return entries_; }
  const BuildEntry* at(int index) const;
  int indexOf(const std::string& name) const;  // -1 when absent
  int count() const { return int(entries_.size()); }
  void add(BuildEntry entry) { entries_.push_back(std::move(entry)); }

 private:
  std::vector<BuildEntry> entries_;
};

}  // namespace eng
