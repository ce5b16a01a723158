// A scene that cannot be loaded is a failed run: a load asked for mid-run
// that fails (no such scene, a damaged bake) makes the run end with status 2
// once the script is played out; `triform check` refuses the damaged bake
// before any run.
#include "triform_process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using app_test::Outcome;
using app_test::writeFile;

constexpr const char* kBoot = R"({"name": "Boot", "objects": [{"name": "Sign"}]})";
constexpr const char* kField = R"({"name": "Field", "objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "NavMeshSurface", "size": [20, 1, 20]}]}]})";

class FailedLoad : public ::testing::Test {
protected:
    FailedLoad() {
        writeFile(content / "content.json", R"({"bootstrap": "Boot"})");
        writeFile(content / "scenes" / "Boot.json", kBoot);
        writeFile(content / "scenes" / "Field.json", kField);
    }
    Outcome triform(std::vector<std::string> args) {
        args.insert(args.end(), {"--content", content.string()});
        return app_test::runTriform(args, scratch.dir());
    }
    Outcome run(const std::string& script) {
        writeFile(scratch / "script.txt", script);
        return triform({"run", "--script", (scratch / "script.txt").string(), "--settings", ":memory:"});
    }

    app_test::Scratch scratch;
    std::filesystem::path content = scratch / "content";
    std::filesystem::path bake = content / "scenes" / "Field.navmesh";
};

TEST_F(FailedLoad, ALoadThatFailsMidRunEndsTheRunWithStatus2) {
    const Outcome clean = run("frame 1 load Field\nframe 3 probe active Sign\n");
    EXPECT_EQ(clean.status, 0) << clean.err;
    const Outcome o = run("frame 1 load Nowhere\nframe 3 probe active Sign\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.out.find("scene \"Nowhere\" does not exist"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("probe active Sign = true"), std::string::npos) << o.out;
    EXPECT_EQ(o.err, "triform: 1 scene load failed during the run (see the log)\n");
}

TEST_F(FailedLoad, ADamagedBakeOfALaterSceneFailsItsLoad) {
    ASSERT_EQ(triform({"bake"}).status, 0);
    std::string bytes = app_test::readFile(bake);
    bytes[bytes.size() / 2] ^= 0x5a;
    writeFile(bake, bytes);
    const Outcome o = run("frame 1 load Field\nframe 3 probe active Sign\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.out.find("error: " + bake.string() + ": "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("probe active Sign = true"), std::string::npos) << o.out;
    EXPECT_EQ(o.err, "triform: 1 scene load failed during the run (see the log)\n");
    // Starting in it refuses the start; check and --check name it too, and a bake mends it.
    const Outcome start = triform({"run", "Field", "--settings", ":memory:"});
    EXPECT_EQ(start.status, 2);
    EXPECT_EQ(start.out, "");
    EXPECT_EQ(start.err.rfind(bake.string() + ": ", 0), 0u) << start.err;
    const Outcome checked = triform({"check"});
    EXPECT_EQ(checked.status, 2);
    EXPECT_EQ(checked.err.rfind(bake.string() + ": ", 0), 0u) << checked.err;
    const Outcome check = triform({"bake", "--check"});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.err.rfind(bake.string() + ": ", 0), 0u) << check.err;
    EXPECT_EQ(triform({"bake"}).status, 0);
    EXPECT_EQ(triform({"bake", "--check"}).status, 0);
    EXPECT_EQ(triform({"check"}).out, "checked 2 scenes\n");
    EXPECT_EQ(run("frame 1 load Field\n").status, 0);
}

} // namespace
