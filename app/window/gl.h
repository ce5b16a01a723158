#pragma once
// OpenGL entry points. Mesa's and every desktop Linux libGL export the 3.3
// core functions directly, so no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
