/*
 * Holds the GLSL bodies of the scene and UI shaders as text and hands them out in vertex and
 * fragment pairs. The bodies carry no version line, because glslSource puts the one for the chosen
 * dialect in front.
 */
#include "shader_sources.h"

namespace window {

namespace {

constexpr const char* kSceneVertex = R"(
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

// uLight is the direction the light travels, hence the minus sign, and must have unit length. With
// uLit 1 the shade runs from 0.4 facing away to 1.0 facing the sun.
constexpr const char* kSceneFragment = R"(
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

// Maps pixels with y down to clip space: on an 800 by 600 screen, (400, 0) becomes (0, 1), the top
// centre.
constexpr const char* kUiVertex = R"(
uniform vec2 uScreen;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

} // namespace

// GLSL wants #version before all else, and ES fragment shaders have no default float precision.
std::string glslSource(std::string_view body, GlslDialect dialect) {
    std::string source =
        dialect == GlslDialect::Es300 ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    return source.append(body);
}

const ShaderBodies& sceneShader() {
    static const ShaderBodies bodies{"scene shader", kSceneVertex, kSceneFragment};
    return bodies;
}

const ShaderBodies& uiShader() {
    static const ShaderBodies bodies{"UI shader", kUiVertex, kUiFragment};
    return bodies;
}

} // namespace window
