#pragma once
// The game's content folder: JSON files read with clear errors, and typed assets loaded once
// by name and cached. An asset type T provides
//   static std::shared_ptr<T> loadAsset(Assets& assets, const std::string& name);
// which throws ContentError when the content is bad.
#include "engine/core/ContentError.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace eng {

class Assets {
 public:
  explicit Assets(std::filesystem::path root);

  // The folder the game reads from: DRIFT_ASSETS, else "assets" next to the executable or one
  // of its parents (a build tree links it in), else share/drift/assets beside one of them (an
  // installed game), else "./assets".
  static std::filesystem::path findDefaultRoot(const char* argv0);

  const std::filesystem::path& root() const { return roots_.front(); }
  void addSearchRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }
  // The first search root holding the file; the path under the main root when none does.
  std::filesystem::path resolve(std::string_view relative) const;
  bool exists(std::string_view relative) const;

  // Parses a JSON file; a missing file or a syntax error is a ContentError naming the file.
  nlohmann::json readJson(std::string_view relative) const;
  std::string readText(std::string_view relative) const;
  // The path of a file that exists and is a plain file; a ContentError naming it otherwise.
  std::filesystem::path resolveFile(std::string_view relative) const;
  // A file's bytes; a ContentError naming it by `name` when it cannot be read.
  static std::string readFile(const std::filesystem::path& path, std::string_view name);

  template <class T>
  std::shared_ptr<T> load(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(std::type_index(typeid(T)), name);
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
    std::shared_ptr<T> asset = T::loadAsset(*this, name);
    cache_[key] = asset;
    return asset;
  }
  // Whether an asset may put off parsing what only drawing needs (a render mesh's geometry)
  // until its first use: a headless run draws nothing but the odd screenshot. A missing or
  // unreadable file is a load error either way.
  void setDefersParsing(bool defers) { defersParsing_ = defers; }
  bool defersParsing() const { return defersParsing_; }

  void clearCache() {
    std::lock_guard lock(mutex_);
    cache_.clear();
  }

 private:
  std::vector<std::filesystem::path> roots_;
  bool defersParsing_ = false;
  std::recursive_mutex mutex_;  // background scene loads read assets too
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

// A scene-object template (a car, a wheel model, a prop): a JSON object tree instantiated
// into a scene on demand.
struct Template {
  std::string name;  // the root object's name
  std::string file;  // relative to the assets root, for error messages
  nlohmann::json object;
  static std::shared_ptr<Template> loadAsset(Assets& assets, const std::string& name);
};

}  // namespace eng
