#include "triform_process.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

// Someone watching `triform run ... | tee log` sees each frame's lines once
// the frame has ended, not all of them when the run does.
TEST(RunOutput, ReachesAPipeWhileTheRunGoesOn) {
    app_test::Scratch scratch;
    app_test::writeFile(scratch / "content" / "content.json", R"({"bootstrap": "Boot"})");
    app_test::writeFile(scratch / "content" / "scenes" / "boot.json", R"({"name": "Boot", "objects": []})");
    app_test::writeFile(scratch / "script.txt", "frame 1 probe timescale\n");
    // Far more frames than the test waits for: the run is still going when the line must be there.
    app_test::Running run({"run", "--script", (scratch / "script.txt").string(), "--content",
                           (scratch / "content").string(), "--settings", ":memory:", "--frames",
                           "2000000000"});
    EXPECT_EQ(run.firstLine(std::chrono::seconds(60)), "probe timescale = 1");
}

} // namespace
