#include "shader.h"

#include "gl_program.h"

namespace window {

namespace {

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

} // namespace

SceneShader::SceneShader() {
    program_ = buildProgram(kVertex, kFragment, "scene shader");
    mvp_ = glGetUniformLocation(program_, "uMvp");
    model_ = glGetUniformLocation(program_, "uModel");
    color_ = glGetUniformLocation(program_, "uColor");
    light_ = glGetUniformLocation(program_, "uLight");
    lit_ = glGetUniformLocation(program_, "uLit");
}

SceneShader::~SceneShader() { glDeleteProgram(program_); }

} // namespace window
