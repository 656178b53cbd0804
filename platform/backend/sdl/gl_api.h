// OpenGL entry points, linked directly: Linux's libOpenGL exports every core function, so no loader is
// needed. The shaders are written once for both GLSL 3.30 core and GLSL ES 3.00 (see gl_renderer.cpp).
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
