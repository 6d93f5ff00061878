#include "engine/render/GlCheck.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>

namespace eng {

bool GlCheck::ok(std::string_view step) {
  bool clean = true;
  // A lost context reports its error forever; the cap keeps that from hanging the frame.
  for (int i = 0; i < 16; ++i) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) break;
    clean = false;
    log::errorf("GL error {} during {}", errorName(error), step);
  }
  return clean;
}

const char* GlCheck::errorName(unsigned error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
  }
}

}  // namespace eng
