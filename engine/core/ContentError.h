#pragma once
// A fault in a content file (scene, template, data asset): names the file, the place in it
// as a JSON pointer, and what is wrong. Loaders throw it; the executable reports it and exits
// non-zero instead of crashing.
#include <stdexcept>
#include <string>

namespace eng {

class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string pointer, std::string problem)
      : std::runtime_error(file + (pointer.empty() ? "" : " at " + pointer) + ": " + problem),
        file_(std::move(file)), pointer_(std::move(pointer)), problem_(std::move(problem)) {}
  const std::string& file() const { return file_; }
  const std::string& pointer() const { return pointer_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string file_, pointer_, problem_;
};

}  // namespace eng
