/*
 * Builds the scene program and looks up its uniform locations once, by names that must match the
 * shader bodies; a name not found gives -1.
 */
#include "shader.h"

#include "gl_program.h"
#include "shader_sources.h"

namespace window {

SceneShader::SceneShader() {
    program_ = buildProgram(sceneShader());
    mvp_ = glGetUniformLocation(program_, "uMvp");
    model_ = glGetUniformLocation(program_, "uModel");
    color_ = glGetUniformLocation(program_, "uColor");
    light_ = glGetUniformLocation(program_, "uLight");
    lit_ = glGetUniformLocation(program_, "uLit");
}

SceneShader::~SceneShader() { glDeleteProgram(program_); }

} // namespace window
