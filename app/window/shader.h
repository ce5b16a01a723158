#pragma once
// The one shader of the 3D pass: lit, flat-coloured primitives (its bodies
// are in shader_sources).
#include "gl.h"

namespace window {

class SceneShader {
public:
    // Throws std::runtime_error with the driver's log when it does not build.
    SceneShader();
    ~SceneShader();
    SceneShader(const SceneShader&) = delete;
    SceneShader& operator=(const SceneShader&) = delete;

    void use() const { glUseProgram(program_); }
    GLint mvp() const { return mvp_; }
    GLint model() const { return model_; }
    GLint color() const { return color_; }
    GLint light() const { return light_; }
    // 1 lit by the sun, 0 flat (lines, shadows).
    GLint lit() const { return lit_; }

private:
    GLuint program_ = 0;
    GLint mvp_ = -1, model_ = -1, color_ = -1, light_ = -1, lit_ = -1;
};

} // namespace window
