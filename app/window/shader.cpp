#include "shader.h"

#include <stdexcept>
#include <string>

namespace window {

namespace {

#ifdef TRIFORM_GLES
constexpr const char* kVersion = "#version 300 es\nprecision highp float;\n";
#else
constexpr const char* kVersion = "#version 330 core\n";
#endif

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat4 uModel;
out vec3 vNormal;
void main() {
    vNormal = mat3(uModel) * aNormal;
    gl_Position = uMvp * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight;
uniform float uLit;
out vec4 fragColor;
void main() {
    float sun = max(dot(normalize(vNormal), -uLight), 0.0);
    float shade = mix(1.0, 0.4 + 0.6 * sun, uLit);
    fragColor = vec4(uColor.rgb * shade, clamp(uColor.a, 0.0, 1.0));
}
)";

GLuint compile(GLenum kind, const char* body) {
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
        throw std::runtime_error(std::string("scene shader does not compile: ") + log);
    }
    return s;
}

} // namespace

SceneShader::SceneShader() {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragment);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        glDeleteProgram(program_);
        throw std::runtime_error(std::string("scene shader does not link: ") + log);
    }
    mvp_ = glGetUniformLocation(program_, "uMvp");
    model_ = glGetUniformLocation(program_, "uModel");
    color_ = glGetUniformLocation(program_, "uColor");
    light_ = glGetUniformLocation(program_, "uLight");
    lit_ = glGetUniformLocation(program_, "uLit");
}

SceneShader::~SceneShader() { glDeleteProgram(program_); }

} // namespace window
