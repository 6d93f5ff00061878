/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting program object.
 * Construction either yields a linked program or throws ShaderError with the GL objects it made
 * deleted. Moving hands the program over and leaves 0 behind, which the destructor skips. Uniform
 * locations are looked up by name once and cached; the setters write to whichever program is
 * bound, so use must come first.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace eng {

namespace {

// GLSL wants the version before anything but comments and blanks, so compile puts it ahead of the
// defines.
constexpr std::string_view kVersionLine = "#version 330 core\n";

// GL's length counts the closing zero and is 0 when there is no log. At least one zero byte is
// kept, so that the result is then an empty string.
std::string shaderLog(GLuint shader) {
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(std::size_t(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, length, nullptr, text.data());
  return text.data();
}

std::string programLog(GLuint program) {
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(std::size_t(length > 1 ? length : 1), '\0');
  glGetProgramInfoLog(program, length, nullptr, text.data());
  return text.data();
}

}  // namespace

ShaderProgram::ShaderProgram(std::string name, std::string_view vertexSource, std::string_view fragmentSource,
                             std::string_view defines)
    : name_(std::move(name)) {
  // Outside the try because compile deletes its own shader when it throws, leaving nothing to free
  // yet.
  GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, defines);
  GLuint fragment = 0;
  try {
    fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, defines);
    link(vertex, fragment);
  } catch (...) {
    glDeleteShader(vertex);
    // Still 0 when the fragment stage itself failed to compile.
    if (fragment) glDeleteShader(fragment);
    throw;
  }
  // GL keeps attached shaders alive until the program is deleted, so they can be released here.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
}

// program_ starts at 0 through its member initialiser, so the assignment finds nothing to delete.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept { *this = std::move(other); }

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
  if (this != &other) {
    if (program_) glDeleteProgram(program_);
    name_ = std::move(other.name_);
    program_ = other.program_;
    locations_ = std::move(other.locations_);
    other.program_ = 0;
  }
  return *this;
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

GLuint ShaderProgram::compile(GLenum stage, std::string_view source, std::string_view defines) {
  std::string text;
  text.append(kVersionLine).append(defines).append("#line 1\n").append(source);
  GLuint shader = glCreateShader(stage);
  if (!shader) throw ShaderError("shader \"" + name_ + "\": glCreateShader failed");
  // The null length below makes GL read up to a closing zero, which a string_view need not have
  // but this joined copy does.
  const char* pointer = text.c_str();
  glShaderSource(shader, 1, &pointer, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    std::string log = shaderLog(shader);
    glDeleteShader(shader);
    throw ShaderError("shader \"" + name_ + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                      ") does not compile:\n" + log);
  }
  return shader;
}

void ShaderProgram::link(GLuint vertex, GLuint fragment) {
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  GLint linked = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    std::string log = programLog(program_);
    // A throwing constructor gets no destructor call, so the program must be deleted here.
    glDeleteProgram(program_);
    program_ = 0;
    throw ShaderError("shader \"" + name_ + "\" does not link:\n" + log);
  }
}

void ShaderProgram::use() const { glUseProgram(program_); }

// A name the program does not use yields -1, which is cached too; GL ignores writes to location
// -1, so setting such a uniform does nothing.
int ShaderProgram::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  int found = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, found);
  return found;
}

void ShaderProgram::set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
void ShaderProgram::set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
void ShaderProgram::set(const char* uniform, const glm::vec2& value) { glUniform2fv(location(uniform), 1, glm::value_ptr(value)); }
void ShaderProgram::set(const char* uniform, const glm::vec3& value) { glUniform3fv(location(uniform), 1, glm::value_ptr(value)); }
void ShaderProgram::set(const char* uniform, const glm::vec4& value) { glUniform4fv(location(uniform), 1, glm::value_ptr(value)); }
void ShaderProgram::set(const char* uniform, const glm::mat4& value) {
  // No transpose: glm stores matrices by column, as GL expects.
  glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::setArray(const char* uniform, const glm::vec4* values, int count) {
  glUniform4fv(location(uniform), count, glm::value_ptr(values[0]));
}

}  // namespace eng
