#pragma once
// OpenGL 3.3 core entry points. Mesa's libGL exports every core function, so no loader is needed.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
