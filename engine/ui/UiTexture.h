#pragma once
// A picture for UI images, read from a PNG or JPEG under the assets folder and kept on the CPU
// for the renderer to upload. Loaded by file name through the asset cache, so every image that
// shows the same file shares one copy.
//
// Where parsing is deferred (Assets::defersParsing: a headless run, which draws no UI) the file
// is read and its header checked at load, and the pixels decoded on the first call to image():
// the menus' pictures cost such a run no decoding. A fault the decoder finds only then throws
// the file's ContentError, on that call and on every later one.
#include "engine/core/Assets.h"
#include "engine/render/UiDrawList.h"

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

namespace eng {

class UiTexture {
 public:
  std::string name;

  std::shared_ptr<const Image2D> image() const;

  // Throws ContentError naming the file when it is missing or not a readable picture.
  static std::shared_ptr<UiTexture> loadAsset(Assets& assets, const std::string& name);
  static constexpr bool kLoadsOffMainThread = true;  // a background load's worker may load it
  static std::shared_ptr<UiTexture> fromFile(const std::string& path, const std::string& name);

 private:
  // The file's bytes waiting for their decode; background scene loads and the main thread may
  // both be first to ask, hence the lock; `done` spares every later call the lock.
  struct Undecoded {
    std::string bytes;
    std::mutex mutex;
    std::atomic<bool> done{false};
    std::exception_ptr failure;
  };
  void decodeNow() const;

  mutable std::shared_ptr<const Image2D> image_;
  std::unique_ptr<Undecoded> undecoded_;  // null once decoded at load
};

}  // namespace eng
