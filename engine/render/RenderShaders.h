#pragma once
// The GLSL sources of every pass, kept in the code so that a run needs no shader files.
namespace eng {

struct RenderShaders {
  static const char* const litVertex;
  static const char* const litFragment;
  static const char* const shadowVertex;
  static const char* const shadowFragment;
  static const char* const fullscreenVertex;
  static const char* const skyVertex;
  static const char* const skyFragment;
  static const char* const bloomPrefilterFragment;
  static const char* const bloomDownFragment;
  static const char* const bloomUpFragment;
  static const char* const compositeFragment;
  static const char* const fxaaFragment;
  static const char* const copyFragment;
  static const char* const particleVertex;
  static const char* const particleFragment;
  static const char* const decalVertex;
  static const char* const decalFragment;
  static const char* const uiVertex;
  static const char* const uiFragment;
};

}  // namespace eng
