#pragma once
// Builds a shader program from its bodies in the dialect the front end is
// compiled for (OpenGL 3.3 core, or OpenGL ES 3.0 with TRIFORM_GLES).
#include "gl.h"

#include <string>

namespace window {

struct ShaderBodies;

// Throws std::runtime_error naming the program with the driver's log when it does not build.
GLuint buildProgram(const ShaderBodies& bodies);

} // namespace window
