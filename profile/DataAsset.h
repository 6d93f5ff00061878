#pragma once
// The data asset singleton: a read-only record loaded from assets/data/<Name>.json on first use
// and cached for the run. The file names its type ("type": "Vexa_Settings"); a file of another
// type, or a missing or bad file, leaves the asset absent and logs why.
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

#include <memory>
#include <string>
#include <string_view>

namespace drift {

std::string dataAssetFile(const std::string& assetName);

// Reads a data asset file into a record of type T; throws ContentError.
template <class T>
std::shared_ptr<T> readDataAsset(eng::Assets& assets, const std::string& file, const std::string& typeName) {
  eng::json j = assets.readJson(file);
  if (!j.is_object()) throw eng::ContentError(file, "", "a data asset is a JSON object");
  auto type = j.find("type");
  if (type == j.end() || !type->is_string())
    throw eng::ContentError(file, "/type", "must be the text \"" + typeName + "\"");
  if (type->get<std::string>() != typeName)
    throw eng::ContentError(file, "/type", "is \"" + type->get<std::string>() + "\", expected \"" + typeName + "\"");
  auto asset = std::make_shared<T>();
  eng::FieldContext ctx;
  ctx.file = file;
  ctx.assets = &assets;
  ctx.layers = &eng::engine().layers();
  std::vector<std::function<void()>> deferred;
  ctx.deferred = &deferred;
  ctx.findObject = [](std::string_view) -> eng::GameObject* { return nullptr; };
  j.erase("type");
  j.erase("comment");
  eng::readField(j, *asset, ctx);
  return asset;
}

// The cached asset of the running engine (the engine's asset cache holds it; a new engine
// loads it again). Null, with a logged error, when it cannot be loaded.
// The HUD and the scorer ask for the settings every frame: while the cache holds the asset
// the answer is a read of its count, with no count taken and dropped (atomic operations) and
// no file name composed.
template <class T>
const T* dataAssetInstance(std::string_view assetName) {
  static std::weak_ptr<T> cached;
  static const T* cachedAsset = nullptr;
  if (!cached.expired()) return cachedAsset;
  if (!eng::Engine::exists()) return nullptr;
  try {
    auto asset = eng::engine().assets().load<T>(dataAssetFile(std::string(assetName)));
    cached = asset;
    cachedAsset = asset.get();
    return asset.get();
  } catch (const eng::ContentError& e) {
    eng::log::errorf("data asset \"{}\" is not available: {}", assetName, e.what());
    return nullptr;
  }
}

}  // namespace drift
