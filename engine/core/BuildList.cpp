/*
 * Loads the ordered scene list from build.json and looks scenes up by position or name. Loading
 * stops with a ContentError at the first bad entry, so no partly filled list is returned.
 */
#include "engine/core/BuildList.h"

#include "engine/core/Assets.h"

namespace eng {

BuildList BuildList::load(const Assets& assets) {
  const std::string file = "build.json";
  auto j = assets.readJson(file);
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    throw ContentError(file, "/scenes", "expected a list of scenes");
  BuildList list;
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    auto& s = j["scenes"][i];
    std::string where = "/scenes/" + std::to_string(i);
    if (!s.is_object() || !s.contains("file") || !s["file"].is_string())
      throw ContentError(file, where + "/file", "each scene needs a \"file\"");
    BuildEntry entry;
    entry.index = int(i);
    entry.file = s["file"].get<std::string>();
    // Defaults that the loop below may replace: a second entry holding only "file": "a.json" gets
    // index 1, name "a.json" and kind "scene".
    entry.name = entry.file;
    entry.kind = "scene";
    for (auto& [key, value] : s.items()) {
      if (key == "file" || key == "comment") continue;
      if (key != "name" && key != "kind") throw ContentError(file, where + "/" + key, "unknown key \"" + key + "\"");
      if (!value.is_string()) throw ContentError(file, where + "/" + key, "expected a text");
      (key == "name" ? entry.name : entry.kind) = value.get<std::string>();
    }
    list.entries_.push_back(std::move(entry));
  }
  return list;
}

const BuildEntry* BuildList::at(int index) const {
  if (index < 0 || index >= int(entries_.size())) return nullptr;
  return &entries_[index];
}

// Returns the index stored in the entry, not its place in the list; with duplicate names the first
// entry wins.
int BuildList::indexOf(const std::string& name) const {
  for (auto& e : entries_)
    if (e.name == name) return e.index;
  return -1;
}

}  // namespace eng
