#include "engine/core/Assets.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace eng {

Assets::Assets(std::filesystem::path root) { roots_.push_back(std::move(root)); }

std::filesystem::path Assets::findDefaultRoot(const char* argv0) {
  if (const char* env = std::getenv("DRIFT_ASSETS"); env && *env) return env;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
  if (ec && argv0) exe = std::filesystem::absolute(argv0, ec);
  // Next to the executable or above it (a build tree links the checkout's assets into its
  // top folder), else an installed data folder: <prefix>/bin/drift reads <prefix>/share/drift.
  for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "assets" / "build.json", ec)) return dir / "assets";
    if (auto installed = dir / "share" / "drift" / "assets"; std::filesystem::exists(installed / "build.json", ec))
      return installed;
    if (dir == dir.root_path()) break;
  }
  return std::filesystem::path("assets");
}

std::filesystem::path Assets::resolve(std::string_view relative) const {
  for (auto& root : roots_) {
    auto candidate = root / relative;
    if (std::filesystem::exists(candidate)) return candidate;
  }
  return roots_.front() / relative;
}

bool Assets::exists(std::string_view relative) const { return std::filesystem::exists(resolve(relative)); }

// Only regular files: a folder or a device where a content file should be is named as such
// (a folder's stream "opens" and reads as nothing, or as endless bytes for a device).
std::filesystem::path Assets::resolveFile(std::string_view relative) const {
  auto path = resolve(relative);
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) throw ContentError(std::string(relative), "", "cannot open " + path.string());
  if (!std::filesystem::is_regular_file(status))
    throw ContentError(std::string(relative), "", path.string() + " is not a file");
  return path;
}

std::string Assets::readText(std::string_view relative) const { return readFile(resolveFile(relative), relative); }

std::string Assets::readFile(const std::filesystem::path& path, std::string_view name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(std::string(name), "", "cannot open " + path.string());
  // Read straight into a string of the file's size: through a string stream, a 2 MB mesh was
  // copied twice more on the way, in a buffer grown step by step.
  std::string text;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!ec) {
    text.resize(size);
    in.read(text.data(), std::streamsize(size));
    text.resize(std::size_t(in.gcount()));
  }
  // A file that grew meanwhile is read to its end.
  char more[4096];
  while (!in.bad() && in.read(more, sizeof more).gcount() > 0) text.append(more, std::size_t(in.gcount()));
  if (in.bad()) throw ContentError(std::string(name), "", "cannot read " + path.string());
  return text;
}

nlohmann::json Assets::readJson(std::string_view relative) const {
  std::string text = readText(relative);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors, and numbers no double holds (1e999).
    throw ContentError(std::string(relative), "", std::string("not valid JSON: ") + e.what());
  }
}

std::shared_ptr<Template> Template::loadAsset(Assets& assets, const std::string& name) {
  auto file = assets.readJson(name);
  if (!file.is_object() || !file.contains("object") || !file["object"].is_object())
    throw ContentError(name, "/object", "a template file holds one object under \"object\"");
  auto result = std::make_shared<Template>();
  result->file = name;
  result->object = std::move(file["object"]);
  auto objectName = result->object.find("name");
  if (objectName != result->object.end() && !objectName->is_string())
    throw ContentError(name, "/object/name", "expected a text");
  if (objectName != result->object.end()) result->name = objectName->get<std::string>();
  if (result->name.empty()) throw ContentError(name, "/object/name", "the template's object needs a name");
  return result;
}

}  // namespace eng
