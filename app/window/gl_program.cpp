#include "gl_program.h"

#include <stdexcept>

namespace window {

namespace {

#ifdef TRIFORM_GLES
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

GLuint compile(GLenum kind, const char* body, const std::string& what) {
    const GLuint s = glCreateShader(kind);
    const char* parts[2] = {kVersion, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(what + " does not compile: " + log);
    }
    return s;
}

} // namespace

GLuint buildProgram(const char* vertexBody, const char* fragmentBody, const std::string& what) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, what);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentBody, what);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(what + " does not link: " + log);
    }
    return program;
}

} // namespace window
