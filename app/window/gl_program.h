#pragma once
// Builds a shader program from a vertex and a fragment body written once for
// OpenGL 3.3 core and OpenGL ES 3.0; only the version line differs, chosen
// when the front end is compiled.
#include "gl.h"

#include <string>

namespace window {

// Throws std::runtime_error naming `what` with the driver's log when it does not build.
GLuint buildProgram(const char* vertexBody, const char* fragmentBody, const std::string& what);

} // namespace window
