#pragma once
// The front end's shader bodies, written once. A version line in front makes
// each the OpenGL 3.3 core variant or the OpenGL ES 3.0 one (the phone's);
// no GL here, so tests check both without a context.
#include <string>
#include <string_view>

namespace window {

enum class GlslDialect { Core330, Es300 };

#ifdef TRIFORM_GLES
constexpr GlslDialect kBuildDialect = GlslDialect::Es300;
#else
constexpr GlslDialect kBuildDialect = GlslDialect::Core330;
#endif

// The full source of `body` in `dialect`.
std::string glslSource(std::string_view body, GlslDialect dialect);

struct ShaderBodies {
    const char* name;
    const char* vertex;
    const char* fragment;
};

// Lit, flat-coloured primitives of the 3D pass.
const ShaderBodies& sceneShader();
// Widgets and glyphs of the UI pass, tinted samples of the font atlas.
const ShaderBodies& uiShader();

} // namespace window
