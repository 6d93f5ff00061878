#pragma once
// A linked GL program built from source held in the code. Compile and link faults throw
// with the driver's log and the program's name, so a broken shader is reported at start-up
// instead of drawing nothing.
#include <glm/glm.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class ShaderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ShaderProgram {
 public:
  ShaderProgram() = default;
  // defines are pasted after the version line ("#define SHADOWS 1\n...").
  ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource,
                std::string_view defines = {});
  ShaderProgram(ShaderProgram&& other) noexcept;
  ShaderProgram& operator=(ShaderProgram&& other) noexcept;
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  bool valid() const { return program_ != 0; }
  void use() const;
  int location(const char* uniform);

  void set(const char* uniform, int value);
  void set(const char* uniform, float value);
  void set(const char* uniform, const glm::vec2& value);
  void set(const char* uniform, const glm::vec3& value);
  void set(const char* uniform, const glm::vec4& value);
  void set(const char* uniform, const glm::mat4& value);
  void setArray(const char* uniform, const glm::vec4* values, int count);

 private:
  unsigned compile(unsigned stage, std::string_view source, std::string_view defines);
  void link(unsigned vertex, unsigned fragment);

  std::string name_;
  unsigned program_ = 0;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace eng
