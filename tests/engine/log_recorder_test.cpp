/*
 * Checks that logged messages are printed as they come while only a bounded number stays in
 * memory, and that the printed text goes through when a frame ends. Messages are sent with
 * host::logInfo, which is given no recorder, so a recorder or a TestContext has to be alive first.
 * The last test echoes into a buffer that holds its text until a flush.
 */
#include "engine/services/log_recorder.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Keeps what is written until it is flushed, as the buffer of a pipe's
// stream does; `passed` is what has gone through.
class HeldBuffer : public std::stringbuf {
public:
    std::string passed;

protected:
    int sync() override {
        passed += str();
        // Without emptying the buffer, the next flush would add the earlier text to `passed`
        // again.
        str("");
        return 0;
    }
};

TEST(LogRecorder, PrintsEveryEntryAndKeepsTheLatest) {
    host::Time time;
    std::ostringstream printed;
    engine::LogRecorder log(time, &printed, 3);
    for (int i = 1; i <= 5; ++i)
        host::logInfo("entry " + std::to_string(i));
    EXPECT_EQ(printed.str(), "[0 0.000] entry 1\n[0 0.000] entry 2\n[0 0.000] entry 3\n[0 0.000] entry 4\n"
                             "[0 0.000] entry 5\n");
    // With room for three, entries 1 and 2 are dropped, oldest first.
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries().front().text, "entry 3");
    EXPECT_EQ(log.entries().back().text, "entry 5");
    EXPECT_EQ(log.written(), 5u);
    EXPECT_FALSE(log.contains("entry 2"));
}

TEST(LogRecorder, ALongRunKeepsABoundedHistory) {
    testing_support::TestContext context;
    for (int i = 0; i < 5000; ++i)
        host::logInfo("scene loaded");
    EXPECT_EQ(context.log().entries().size(), engine::LogRecorder::kKept);
    EXPECT_EQ(context.log().written(), 5000u);
}

TEST(LogRecorder, EachFramesLinesAreFlushedAtItsEnd) {
    HeldBuffer buffer;
    std::ostream out(&buffer);
    testing_support::TestContext context({.logEcho = &out});
    context.load(R"({"name": "t", "objects": [{"name": "Shop", "components": [{"type": "ChangeRobot"}]}]})");
    EXPECT_EQ(buffer.passed, "");
    context.step(); // the shop's start hook logs
    EXPECT_EQ(buffer.passed, "[1 0.017] i am here\n");
}

} // namespace
