#pragma once
// The GL entry points: OpenGL 3.3 core on the desktop (Mesa's libGL exports every core function,
// so no loader is needed), OpenGL ES 3.0 as WebGL2 in the browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

namespace korvanne::render {

// What every shader starts with: the one source compiles as GLSL 3.30 or as GLSL ES 3.00.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kGlslPrelude = "#version 330 core\n";
#endif

}  // namespace korvanne::render
