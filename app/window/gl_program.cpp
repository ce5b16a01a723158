/*
 * Compiles a vertex and a fragment shader and links them into a program, which the caller then
 * owns. It needs a current GL context. A failed compile or link deletes the objects made so far
 * before it throws with the driver's log.
 */
#include "gl_program.h"

#include "shader_sources.h"

#include <stdexcept>

namespace window {

namespace {

GLuint compile(GLenum kind, const char* body, const std::string& what) {
    const GLuint s = glCreateShader(kind);
    const std::string source = glslSource(body, kBuildDialect);
    // The pointer is into `source`, which has to live until glShaderSource has copied the text.
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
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

GLuint buildProgram(const ShaderBodies& bodies) {
    const std::string what = bodies.name;
    const GLuint vs = compile(GL_VERTEX_SHADER, bodies.vertex, what);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, bodies.fragment, what);
    } catch (...) {
        // compile cleans up only its own shader, so the finished vertex shader is deleted here.
        glDeleteShader(vs);
        throw;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion; they go when the program does.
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
