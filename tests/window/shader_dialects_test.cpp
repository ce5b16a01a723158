// Every shader of the front end compiles as GLSL 3.30 core and as GLSL ES
// 3.00 (the phone's OpenGL ES 3.0), checked by the reference compiler.
#include "app/triform_process.h"
#include "shader_sources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

// Looks through the folders of PATH in order and returns the first match. An empty path means the
// tool was not found, and the tests then skip.
std::filesystem::path validator() {
    const char* path = std::getenv("PATH");
    // getenv returns null when PATH is not set, and a string must not be built from null.
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const auto candidate = std::filesystem::path(dir) / "glslangValidator";
        std::error_code ec;
        // "/usr/bin::/bin" yields an empty middle entry, which is passed over. With the error
        // code, a folder that cannot be read counts as no match instead of throwing.
        if (!dir.empty() && std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return {};
}

TEST(ShaderDialects, EveryShaderCompilesForDesktopAndPhone) {
    const std::filesystem::path glslang = validator();
    if (glslang.empty())
        GTEST_SKIP() << "glslangValidator is not installed (Debian package glslang-tools): "
                        "the shaders are not checked";
    app_test::Scratch scratch;
    struct Dialect {
        window::GlslDialect dialect;
        const char* name;
    } dialects[] = {{window::GlslDialect::Core330, "core"}, {window::GlslDialect::Es300, "es"}};
    // Numbers the files and counts the checks: two shaders, two dialects and two stages make 8.
    int checked = 0;
    for (const window::ShaderBodies* shader : {&window::sceneShader(), &window::uiShader()})
        for (const Dialect& d : dialects)
            for (const auto& [body, stage] :
                 {std::pair{shader->vertex, "vert"}, std::pair{shader->fragment, "frag"}}) {
                // glslangValidator takes the stage from the file's extension, so it has to be
                // .vert or .frag.
                const auto file = scratch.dir() / (std::to_string(checked++) + "." + stage);
                app_test::writeFile(file, window::glslSource(body, d.dialect));
                // The log is overwritten by each run, so it is read right after a failure, while
                // it still holds that shader's errors.
                const std::string command = glslang.string() + " " + file.string() + " > " +
                                            (scratch.dir() / "log.txt").string() + " 2>&1";
                EXPECT_EQ(std::system(command.c_str()), 0)
                    << shader->name << " (" << d.name << ", " << stage << "):\n"
                    << app_test::readFile(scratch.dir() / "log.txt");
            }
    // Guards against a loop that checks less than it should; a new shader or dialect has to raise
    // this number.
    EXPECT_EQ(checked, 8);
}

// The check catches what a desktop driver lets through and a phone's refuses.
TEST(ShaderDialects, TheCheckRefusesWhatGlslEsLacks) {
    const std::filesystem::path glslang = validator();
    if (glslang.empty()) GTEST_SKIP() << "glslangValidator is not installed (Debian package glslang-tools)";
    app_test::Scratch scratch;
    // Implicit int-to-float conversion: fine in GLSL 3.30, an error in GLSL ES 3.00.
    const char* body = "out vec4 c;\nvoid main() { float x = 1; c = vec4(x); }\n";
    // Both files get the same body, so only what glslSource makes of the dialect differs.
    const auto core = scratch.dir() / "core.frag", es = scratch.dir() / "es.frag";
    app_test::writeFile(core, window::glslSource(body, window::GlslDialect::Core330));
    app_test::writeFile(es, window::glslSource(body, window::GlslDialect::Es300));
    // The desktop form must pass first. It shows that the tool runs and the body is otherwise
    // valid, so the refusal below comes from the dialect and not from a broken command.
    EXPECT_EQ(std::system((glslang.string() + " " + core.string() + " > /dev/null").c_str()), 0);
    EXPECT_NE(std::system((glslang.string() + " " + es.string() + " > /dev/null").c_str()), 0);
}

} // namespace
